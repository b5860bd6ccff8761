#pragma once

#include <vector>

#include "Canvas.h"
#include "ContrastTable.h"
#include "Manifest.h"
#include "TextPainter.h"

namespace assetgen {

// The page that shows legibility at a glance: every face of the contrast table at high definition, once per
// tint, with a sample of each of its text colours written in that text's area beside the contrast measured
// there. Throws when the table names a picture the manifest does not have.
Canvas legibilitySheet(const std::vector<ContrastFace>& faces, const Manifest& manifest, TextPainter& text);

}  // namespace assetgen
