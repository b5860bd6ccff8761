/*
 * Turns a quest's start and end numbers into fractions of its target, once, at construction.
 */
#include "quests/QuestInfo.h"

double fractionOfTarget(double value, double target) {
    // Not capped: 15 of 10 gives 1.5.
    return target > 0 ? value / target : 1.0;
}

QuestInfo::QuestInfo(int type, double target, double startNumber, double endNumber)
    : startNumber(startNumber),
      endNumber(endNumber),
      questType_(type),
      target_(target),
      progressStartValue_(fractionOfTarget(startNumber, target)),
      progressEndValue_(fractionOfTarget(endNumber, target)) {}
