/*
 * Holds a 5 x 7 bitmap font as rows of text and draws each set cell as a rounded, slightly
 * overlapping rectangle through FillRoundRect. Find looks up a glyph and GlyphCell reads one of
 * its cells. DrawCells lays the glyphs left to right with a one-cell gap, and TextCoverage draws
 * them white into a blank mask. PaintThrough uses the mask's alpha as the coverage for any colour.
 * DrawOutlinedText runs this twice: a grown mask for the outline, then a plain one for the fill.
 */
#include "authoring/pixel_font.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace authoring {

namespace {

// Rows hold kGlyphHeight strings, top row first, each kGlyphWidth characters long.
struct Glyph {
  char Character;
  std::array<const char*, kGlyphHeight> Rows;
};

// Each row as five characters, '#' for a set cell.
constexpr Glyph kGlyphs[] = {
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}},
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}},
    {'D', {"###  ", "#  # ", "#   #", "#   #", "#   #", "#  # ", "###  "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'G', {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "#   #", "##  #", "# # #", "#  ##", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
    {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
    {'.', {"     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "}},
    {'!', {"  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "     ", "  #  "}},
};

// Folds a-z to capitals, then searches the table in order. A character missing from the table
// gives null, which GlyphCell treats as blank.
const Glyph* Find(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (const Glyph& g : kGlyphs)
    if (g.Character == c) return &g;
  return nullptr;
}

// Every set cell of the text as a rounded square grown by `grow` pixels on each side.
void DrawCells(gfx::Image& image, std::string_view text, float x, float y, float scale, Rgba c, float grow) {
  // Corner radius follows the cell size: scale 10 with no grow gives 3.5.
  const float radius = scale * 0.35f + grow;
  for (size_t i = 0; i < text.size(); ++i) {
    // Each glyph starts 6 cells after the previous one, five cells plus a one-cell gap: at scale 4
    // the third character starts at x + 48.
    const float left = x + static_cast<float>(i) * scale * (kGlyphWidth + 1);
    for (int row = 0; row < kGlyphHeight; ++row)
      for (int col = 0; col < kGlyphWidth; ++col) {
        if (!GlyphCell(text[i], col, row)) continue;
        // Cells overlap their neighbours slightly so that strokes join without notches.
        const float cx = left + static_cast<float>(col) * scale, cy = y + static_cast<float>(row) * scale;
        // At scale 10 each cell is painted 11.6 pixels across against a pitch of 10.
        const float overlap = scale * 0.08f;
        // grow pushes all four sides out equally; DrawOutlinedText uses this to make the outline
        // mask.
        FillRoundRect(image, cx - overlap - grow, cy - overlap - grow, cx + scale + overlap + grow,
                      cy + scale + overlap + grow, std::min(radius, scale * 0.5f + grow), c);
      }
  }
}

}  // namespace

bool GlyphCell(char c, int column, int row) {
  // Cells outside the grid read as unset, so callers may probe past the glyph's edges.
  if (column < 0 || column >= kGlyphWidth || row < 0 || row >= kGlyphHeight) return false;
  const Glyph* g = Find(c);
  // Each row string has kGlyphWidth characters, so once the bounds check has passed, column
  // indexes it directly.
  return g != nullptr && g->Rows[static_cast<size_t>(row)][column] == '#';
}

float TextWidth(std::string_view text, float scale) {
  // The empty case returns early because 0 * 6 - 1 would wrap around in size_t. Otherwise n
  // characters span 6n - 1 cells: "AB" at scale 3 is 33 pixels.
  if (text.empty()) return 0.0f;
  return scale * static_cast<float>(text.size() * (kGlyphWidth + 1) - 1);
}

gfx::Image TextCoverage(int width, int height, std::string_view text, float x, float y, float scale, float grow) {
  gfx::Image mask(width, height, 0);
  // Cells are drawn opaque white, so their coverage ends up in each pixel's alpha byte, which
  // PaintThrough reads.
  DrawCells(mask, text, x, y, scale, {1, 1, 1, 1}, grow);
  return mask;
}

void PaintThrough(gfx::Image& image, const gfx::Image& coverage, const std::function<Rgba(int x, int y)>& colour) {
  // Visits only the area both images share, so a smaller mask paints only over its own extent.
  for (int py = 0; py < image.Height && py < coverage.Height; ++py)
    for (int px = 0; px < image.Width && px < coverage.Width; ++px) {
      // Only the alpha byte counts as coverage; the mask's colour channels are ignored.
      const float k = static_cast<float>(coverage.At(px, py) >> 24) / 255.0f;
      if (k > 0.0f) BlendPixel(image, px, py, colour(px, py), k);
    }
}

void DrawOutlinedText(gfx::Image& image, std::string_view text, float x, float y, float scale, Rgba fill, Rgba outline,
                      float outline_width) {
  // Coverage masks first, so that overlapping cells do not darken each other.
  PaintThrough(image, TextCoverage(image.Width, image.Height, text, x, y, scale, outline_width),
               [&](int, int) { return outline; });
  // The fill is drawn second so it sits on top of the outline; both masks span the whole image.
  PaintThrough(image, TextCoverage(image.Width, image.Height, text, x, y, scale), [&](int, int) { return fill; });
}

}  // namespace authoring
