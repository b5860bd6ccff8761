/*
 * Stores a symbol's id and picture name; the counts keep their defaults.
 */
#include "quests/ReelItemDefinition.h"

ReelItemDefinition::ReelItemDefinition(int itemId, std::string imageURLFilenameLocal)
    : itemId(itemId), imageURLFilenameLocal(std::move(imageURLFilenameLocal)) {}
