/*
 * Answers game commands posted to the API, letting an armed fault replace or alter the reply. The
 * command name from the URL is used first to take a fault and then, unless that fault has already
 * answered, to run the game on the request body. Hang, drop, garbage and error therefore return
 * without running the command, while delay and bad hash still run it.
 */
#include "http/ApiRoutes.h"

#include "http/HttpReplies.h"

namespace devserver {

namespace {

constexpr const char* kGarbagePage = "<html><body><h1>502 Bad Gateway</h1></body></html>";

}  // namespace

void ApiRoutes::install(httplib::Server& server) {
    server.Post(R"(/api/([A-Z0-9_]+))", [this](const httplib::Request& request, httplib::Response& response) {
        serve(request, response);
    });
}

void ApiRoutes::serve(const httplib::Request& request, httplib::Response& response) {
    const std::string command = request.matches[1];
    const auto fault = faults_.take(command);
    if (fault) {
        switch (fault->mode) {
            case FaultMode::Hang:
                faults_.waitForRelease();
                replyCutOff(response, "{}", "application/json", 0);
                return;
            case FaultMode::Drop:
                replyCutOff(response, game_.errorReply(1000, "dropped").dump(), "application/json", 8);
                return;
            case FaultMode::Garbage:
                response.set_content(kGarbagePage, "text/html");
                return;
            case FaultMode::Error:
                replyJson(response, game_.errorReply(fault->code, "injected fault").dump());
                return;
            case FaultMode::Delay:
                faults_.sleepFor(std::chrono::milliseconds(fault->delayMs));
                break;
            // Neither is finished here: a bad hash waits for the real reply below, and an
            // interrupt leaves a command's reply as it is.
            case FaultMode::BadHash:
            case FaultMode::Interrupt:
                break;
        }
    }
    nlohmann::json reply = game_.handle(command, request.body);
    // The game has already handled the command at this point, so only the reply is altered.
    if (fault && fault->mode == FaultMode::BadHash) {
        reply["hash"] = std::string(32, '0');
    }
    replyJson(response, reply.dump());
}

}  // namespace devserver
