#include "outputs/pc_font.h"

#include <ft2build.h>
#include <sys/stat.h>
#include <unistd.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

#include <numeric>

#include "art/cp437.h"
#include "platform/whole_file.h"
#include "screen/screen.h"

namespace {

// By PcFontKind: the names fonts-pc installs them under.
const char* const kFileNames[] = {"Px_IBM_VGA8.ttf", "Px_IBM_VGA9.ttf", "Px_IBM_EGA8.ttf",
                                  "Px_IBM_CGA.ttf"};

// The cells a PC text font may have; FreeType reads any font, and one that is
// not drawn on a coarse pixel grid comes out with cells of hundreds of pixels.
const int kMinCell = 4, kMaxWidth = 16, kMaxHeight = 32;

// Font files are tens of KiB; anything far larger was given by mistake.
const off_t kMaxFontFile = 16 << 20;

const unsigned char kFullBlock = 0xDB;

// FreeType and one face, for the time of one load. The face reads from
// `bytes`, which must outlive it.
struct FaceHolder {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::string bytes;
  ~FaceHolder() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

bool ReadFontFile(const std::string& path, std::string* bytes, std::string* error) {
  int fd;
  if (!OpenFileToRead(path, &fd, error)) return false;
  struct stat st;
  bool small = fstat(fd, &st) == 0 && st.st_size <= kMaxFontFile;
  bool read = small && ReadAll(fd, bytes, error);
  close(fd);
  if (!small) *error = "too big for a font file";
  return read;
}

bool OpenFace(const std::string& path, FaceHolder* holder, std::string* error) {
  if (!ReadFontFile(path, &holder->bytes, error)) return false;
  if (FT_Init_FreeType(&holder->library) != 0) {
    *error = "FreeType cannot start";
    return false;
  }
  FT_Error failed =
      FT_New_Memory_Face(holder->library, reinterpret_cast<const FT_Byte*>(holder->bytes.data()),
                         static_cast<FT_Long>(holder->bytes.size()), 0, &holder->face);
  if (failed != 0) {
    holder->face = nullptr;
    *error = "not a font file that FreeType can read";
    return false;
  }
  if (!FT_IS_SCALABLE(holder->face)) {
    *error = "a bitmap font; give an outline font such as those of fonts-pc";
    return false;
  }
  return true;
}

// The ASCII text of name record `id`, from the Windows (UTF-16) or the
// Macintosh (one byte a character) record; empty when there is none.
std::string NameRecord(FT_Face face, FT_UShort id) {
  std::string mac;
  FT_UInt count = FT_Get_Sfnt_Name_Count(face);
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName name;
    if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != id) continue;
    bool windows = name.platform_id == TT_PLATFORM_MICROSOFT;
    if (!windows && name.platform_id != TT_PLATFORM_MACINTOSH) continue;
    std::string text;
    for (FT_UInt k = windows ? 1 : 0; k < name.string_len; k += windows ? 2 : 1) {
      FT_Byte c = name.string[k];
      bool ascii = c >= 0x20 && c < 0x7F && (!windows || name.string[k - 1] == 0);
      text += ascii ? static_cast<char>(c) : '?';
    }
    if (windows) return text;
    mac = text;
  }
  return mac;
}

std::string Credit(FT_Face face, const std::string& path) {
  std::string family = face->family_name ? face->family_name : "";
  if (family.empty()) family = path.substr(path.find_last_of('/') + 1);
  std::string vendor =
      NameRecord(face, TT_NAME_ID_VENDOR_URL) + NameRecord(face, TT_NAME_ID_DESIGNER);
  if (vendor.find("int10h.org") != std::string::npos || vendor.find("VileR") != std::string::npos)
    return "Font: " + family +
           " from The Ultimate Oldschool PC Font Pack by VileR (int10h.org), CC BY-SA 4.0";
  std::string notice = NameRecord(face, TT_NAME_ID_COPYRIGHT);
  return "Font: " + family + (notice.empty() ? "" : " (" + notice + ")");
}

struct Grid {
  int step;                   // font units to one pixel
  int width, height, ascent;  // in pixels
};

// See note [pixel grid].
bool FindGrid(FT_Face face, Grid* grid, std::string* error) {
  FT_Long advance = -1;
  FT_Pos step = 0;
  for (int byte = 0; byte < 256; ++byte) {
    FT_UInt index = FT_Get_Char_Index(face, Cp437Character(static_cast<unsigned char>(byte)));
    if (index == 0) continue;
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0) {
      *error = "damaged: FreeType cannot read the glyph of byte " + std::to_string(byte);
      return false;
    }
    FT_GlyphSlot glyph = face->glyph;
    if (advance < 0) advance = glyph->metrics.horiAdvance;
    if (glyph->metrics.horiAdvance != advance) {
      *error = "not a font of fixed width, as the PC's are";
      return false;
    }
    for (short i = 0; i < glyph->outline.n_points; ++i)
      step = std::gcd(step, std::gcd(glyph->outline.points[i].x, glyph->outline.points[i].y));
  }
  if (FT_Get_Char_Index(face, Cp437Character(kFullBlock)) == 0) {
    *error = "has no full block (U+2588), as every PC font has";
    return false;
  }
  step = std::gcd(std::gcd(step, static_cast<FT_Pos>(advance)),
                  std::gcd(static_cast<FT_Pos>(face->ascender), face->descender));
  FT_Pos height = face->ascender - face->descender;
  if (step <= 0 || face->units_per_EM % step != 0 || advance / step < kMinCell ||
      advance / step > kMaxWidth || height / step < kMinCell || height / step > kMaxHeight) {
    *error = "not drawn on a grid of PC text cells (" + std::to_string(kMinCell) + " to " +
             std::to_string(kMaxWidth) + " pixels wide, " + std::to_string(kMinCell) + " to " +
             std::to_string(kMaxHeight) + " high)";
    return false;
  }
  grid->step = static_cast<int>(step);
  grid->width = static_cast<int>(advance / step);
  grid->height = static_cast<int>(height / step);
  grid->ascent = static_cast<int>(face->ascender / step);
  return true;
}

// Draws the glyph of code page 437's `byte` into the cell's `rows`, one bit
// a pixel from bit 0 at the left; false with the reason when FreeType
// cannot, or the glyph is not one cell wide.
bool DrawGlyph(FT_Face face, const Grid& grid, int byte, uint32_t* rows, std::string* error) {
  if (IsBlankByte(static_cast<unsigned char>(byte))) return true;
  FT_UInt index = FT_Get_Char_Index(face, Cp437Character(static_cast<unsigned char>(byte)));
  // A character the font has not got stays blank, as a gap in the ROM would.
  if (index == 0) return true;
  // Hinting would only move points that already lie on the pixel grid.
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_MONOCHROME | FT_LOAD_NO_HINTING) != 0 ||
      face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_MONO || face->glyph->bitmap.pitch < 0) {
    *error = "FreeType cannot draw the glyph of byte " + std::to_string(byte);
    return false;
  }
  if (face->glyph->advance.x != grid.width * 64) {
    *error = "its glyphs are not one cell wide at their pixel size";
    return false;
  }
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  for (unsigned r = 0; r < bitmap.rows; ++r) {
    int y = grid.ascent - face->glyph->bitmap_top + static_cast<int>(r);
    if (y < 0 || y >= grid.height) continue;
    const unsigned char* bits = bitmap.buffer + r * static_cast<unsigned>(bitmap.pitch);
    for (unsigned c = 0; c < bitmap.width; ++c) {
      int x = face->glyph->bitmap_left + static_cast<int>(c);
      if (x >= 0 && x < grid.width && (bits[c / 8] & (0x80 >> (c % 8))))
        rows[y] |= uint32_t{1} << x;
    }
  }
  return true;
}

}  // namespace

std::vector<std::string> PcFontFolders() {
  return {"/usr/share/fonts/pc", "/usr/local/share/fonts/pc"};
}

bool FindPcFont(PcFontKind kind, const std::vector<std::string>& folders, std::string* path,
                std::string* error) {
  const char* name = kFileNames[static_cast<int>(kind)];
  std::string looked;
  for (const std::string& folder : folders) {
    std::string candidate = folder + "/" + name;
    struct stat st;
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      *path = candidate;
      return true;
    }
    looked += (looked.empty() ? "" : " or ") + folder;
  }
  *error = std::string("no PC font installed: no ") + name + " in " + looked +
           "; install the Debian package fonts-pc, or give a font file with --font";
  return false;
}

// note [pixel grid]
// The fonts of fonts-pc are outlines of square pixels: every point of every
// glyph lies on a grid of font units (100 units to the pixel in those files,
// whose em is 1600 for the VGA's 16 rows). The grid's step is the greatest
// common divisor of all the points, the advance, the ascender and the
// descender. At a pixel size of units-per-em / step one step is one pixel, the
// cell is the advance by ascender minus descender, and the baseline lies
// `ascender / step` rows below the top of the cell. The rendered full block
// must then fill the cell exactly, which proves the grid right.
bool PcFont::Load(const std::string& path, bool nine_columns, std::string* error) {
  FaceHolder holder;
  if (!OpenFace(path, &holder, error)) return false;
  FT_Face face = holder.face;
  Grid grid;
  if (!FindGrid(face, &grid, error)) return false;
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(face->units_per_EM / grid.step)) != 0) {
    *error = "FreeType cannot set its pixel size";
    return false;
  }
  std::vector<uint32_t> rows(256 * static_cast<size_t>(grid.height), 0);
  for (int byte = 0; byte < 256; ++byte)
    if (!DrawGlyph(face, grid, byte, &rows[byte * grid.height], error)) return false;
  uint32_t full = (uint32_t{1} << grid.width) - 1;
  for (int y = 0; y < grid.height; ++y)
    if (rows[kFullBlock * grid.height + y] != full) {
      *error = "its full block does not fill a cell of " + std::to_string(grid.width) + " by " +
               std::to_string(grid.height) + " pixels";
      return false;
    }
  // The VGA draws the ninth column of a cell from the eighth for the line
  // characters C0 to DF, so that lines and blocks join across cells, and
  // leaves it blank for all others.
  bool widened = nine_columns && grid.width == 8;
  if (widened) {
    grid.width = 9;
    for (int byte = 0xC0; byte <= 0xDF; ++byte)
      for (int y = 0; y < grid.height; ++y) {
        uint32_t* row = &rows[byte * grid.height + y];
        *row |= ((*row >> 7) & 1) << 8;
      }
  }
  width_ = grid.width;
  height_ = grid.height;
  ascent_ = grid.ascent;
  pixel_size_ = static_cast<int>(face->units_per_EM / grid.step);
  path_ = path;
  widened_ = widened;
  rows_ = std::move(rows);
  credit_ = Credit(face, path);
  return true;
}
