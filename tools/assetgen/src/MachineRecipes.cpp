#include "RecipeBook.h"

namespace assetgen {

void addMachineRecipes(RecipeBook&) {}

}  // namespace assetgen
