#pragma once

#include <memory>
#include <string_view>

#include "payments/IPaymentController.h"

// Hands out the one payment controller of the run, made for the build's store on the first call.
class PaymentControllerFactory {
public:
    static constexpr std::string_view CONSTRUCTION_MESSAGE =
        "Please use PaymentControllerFactory.GetPaymentController() to get instance.";

    enum class Kind { GooglePlay, Amazon, Apple, Mock, Unavailable };

    // Throws std::logic_error: the factory has static operations only.
    PaymentControllerFactory();

    // Reads the build's store once, on the first call; every later call returns the same object.
    static IPaymentController& GetPaymentController();

    // Forgets the run's controller (tests, after installing their services).
    static void resetForTests();
    // Makes `controller` the run's one (tests of the screens that buy).
    static void installForTests(std::unique_ptr<IPaymentController> controller);

    // The controller a store name calls for; a name that is no store gets the unavailable one,
    // with an error in the trace.
    static Kind kindForStore(std::string_view storeName);
    static std::unique_ptr<IPaymentController> createPaymentController(Kind kind);
};
