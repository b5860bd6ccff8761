#pragma once

#include "engine/events/Subscription.h"

// A listener's registration on the event bus: the engine's RAII handle, so an owner that forgets
// to unsubscribe in its destroy can never be called after it died.
using EventSubscription = engine::Subscription;
