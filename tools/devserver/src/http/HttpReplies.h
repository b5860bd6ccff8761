#pragma once

#include <httplib.h>

#include <cstddef>
#include <memory>
#include <string>

namespace devserver {

inline void replyJson(httplib::Response& response, const std::string& body, int status = 200) {
    response.status = status;
    response.set_content(body, "application/json");
}

// Announces the whole body, sends only its first `sentBytes` and then closes the connection: a
// transfer cut off in the middle, as a client sees it when the network drops.
inline void replyCutOff(httplib::Response& response, std::string body, const std::string& contentType,
                        std::size_t sentBytes) {
    auto shared = std::make_shared<std::string>(std::move(body));
    const std::size_t limit = std::min(sentBytes, shared->size());
    response.set_content_provider(shared->size(), contentType,
                                  [shared, limit](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                      if (offset >= limit) {
                                          return false;
                                      }
                                      sink.write(shared->data() + offset, limit - offset);
                                      return true;
                                  });
}

}  // namespace devserver
