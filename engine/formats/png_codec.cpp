// PNG through libpng. Every libpng call that can fail runs inside one
// setjmp frame whose state lives in the caller, so a longjmp skips no
// destructor and leaves nothing to leak.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <string>

#include "engine/formats/format_log.h"
#include "engine/formats/image.h"
#include "engine/formats/image_limits.h"

namespace zk::formats {
namespace {

// Deflate cannot shrink data by more than about 1032:1, so a picture whose
// pixels could not have come out of this many bytes is refused before any
// allocation.
constexpr uint64_t kMaxDeflateRatio = 1100;

// Shared by libpng's error and I/O callbacks, which get it as an untyped pointer. Decoding uses
// input, limit and read_pos; encoding uses output.
struct PngState {
  std::span<const uint8_t> input;
  ImageSizeLimit limit;
  bool oversize = false;  // refused by the limit, already logged
  size_t read_pos = 0;
  std::string name;
  std::vector<uint8_t>* output = nullptr;  // encoder sink
  std::string error;
};

// libpng requires that this handler does not return, so it jumps back to the setjmp in ReadPng or
// WritePng. Only the first message is kept.
void OnPngError(png_structp png, png_const_charp message) {
  auto* state = static_cast<PngState*>(png_get_error_ptr(png));
  if (state != nullptr && state->error.empty()) state->error = message ? message : "libpng error";
  png_longjmp(png, 1);
}

// Installed so that libpng does not fall back to its default handler, which prints warnings to
// stderr.
void OnPngWarning(png_structp, png_const_charp) {}

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* state = static_cast<PngState*>(png_get_io_ptr(png));
  // read_pos never passes the end of the input, so the subtraction cannot wrap, while read_pos +
  // length could for a huge length.
  if (state->input.size() - state->read_pos < length) png_error(png, "data truncated");
  std::memcpy(out, state->input.data() + state->read_pos, length);
  state->read_pos += length;
}

void WriteToMemory(png_structp png, png_bytep data, png_size_t length) {
  auto* state = static_cast<PngState*>(png_get_io_ptr(png));
  state->output->insert(state->output->end(), data, data + length);
}

void FlushNothing(png_structp) {}

// Runs the whole read; returns false with state->error set on failure.
bool ReadPng(png_structp png, png_infop info, PngState* state, Image* image,
             std::vector<png_bytep>* rows) {
  // Returns 0 on the first pass; a later png_error comes back here with 1 and ends the read.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, state, ReadFromMemory);
  // Set before png_read_info so that libpng itself refuses an oversized header.
  png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
  png_read_info(png, info);

  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (!detail::SideOk(width) || !detail::SideOk(height)) {
    state->error = "bad dimensions";
    return false;
  }
  if (!detail::WithinLimit(width, height, state->limit, state->name)) {
    // WithinLimit has written its own log line, and this flag stops DecodePng from adding a second
    // one.
    state->oversize = true;
    return false;
  }
  // Filtered rows as stored: one filter byte plus the packed samples.
  const uint64_t raw_bytes = uint64_t{height} * (uint64_t{png_get_rowbytes(png, info)} + 1);
  // The row size is still that of the stored format, since no transform is set yet. For 1000 by
  // 1000 pixels of 8-bit RGBA, raw_bytes is 1000 * 4001 = 4001000, and an input shorter than 3637
  // bytes is refused.
  if (raw_bytes / kMaxDeflateRatio > state->input.size()) {
    state->error = "dimensions too large for the data";
    return false;
  }

  const int color_type = png_get_color_type(png, info);
  const int bit_depth = png_get_bit_depth(png, info);
  // From here on the transforms bring each colour type and bit depth to 8-bit RGBA, the one layout
  // that Image holds.
  if (color_type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (color_type == PNG_COLOR_TYPE_GRAY && bit_depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  // Makes a transparency chunk into a real alpha channel, so the opaque filler below only reaches
  // pictures that have none.
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (bit_depth == 16) png_set_strip_16(png);
  if (color_type == PNG_COLOR_TYPE_GRAY || color_type == PNG_COLOR_TYPE_GRAY_ALPHA) {
    png_set_gray_to_rgb(png);
  }
  png_set_filler(png, 0xff, PNG_FILLER_AFTER);  // no-op when alpha is already there
  // Lets libpng combine the passes of an interlaced picture, so png_read_image delivers full rows.
  png_set_interlace_handling(png);
  // Applies the transforms to info; only after this does png_get_rowbytes describe the output
  // rows.
  png_read_update_info(png, info);
  // The row pointers below are spaced width * 4 bytes apart, so a longer row would run over the
  // next one, and the last would leave the buffer.
  if (png_get_rowbytes(png, info) != size_t{width} * 4) {
    state->error = "unsupported pixel layout";
    return false;
  }

  // The row pointers lead into this buffer, so it must keep its size until the read has finished.
  image->rgba.resize(size_t{width} * height * 4);
  rows->resize(height);
  for (png_uint_32 y = 0; y < height; ++y) (*rows)[y] = image->rgba.data() + size_t{y} * width * 4;
  png_read_image(png, rows->data());
  // Reads on to the end of the PNG, so a file cut off after its pixels is still refused.
  png_read_end(png, nullptr);
  image->width = static_cast<int>(width);
  image->height = static_cast<int>(height);
  return true;
}

bool WritePng(png_structp png, png_infop info, PngState* state, const Image& image,
              std::vector<png_bytep>* rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, state, WriteToMemory, FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The header has to be in the stream before any row is written.
  png_write_info(png, info);
  rows->resize(static_cast<size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    // libpng takes non-const rows but only reads them when writing.
    (*rows)[static_cast<size_t>(y)] =
        const_cast<png_bytep>(image.rgba.data() + static_cast<size_t>(y) * image.width * 4);
  }
  png_write_image(png, rows->data());
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::optional<Image> DecodePng(std::span<const uint8_t> bytes, const std::string& name,
                               const ImageSizeLimit& limit) {
  // The length is tested first because png_sig_cmp reads eight bytes.
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
    detail::LogRejected("Bad PNG", name, "no PNG signature");
    return std::nullopt;
  }
  PngState state;
  state.input = bytes;
  state.limit = limit;
  state.name = name;
  // libpng keeps the address of state for its callbacks, so state has to outlive png.
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnPngError, OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    // Also reached when png itself is null, which libpng's destroy function accepts.
    png_destroy_read_struct(&png, nullptr, nullptr);
    detail::LogRejected("Bad PNG", name, "out of memory");
    return std::nullopt;
  }
  Image image;
  std::vector<png_bytep> rows;
  const bool ok = ReadPng(png, info, &state, &image, &rows);
  // Freed before the result is examined, so success and failure share one cleanup; the error text
  // lives in state and survives it.
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) {
    if (!state.oversize) detail::LogRejected("Bad PNG", name, state.error);
    return std::nullopt;
  }
  return image;
}

// An empty vector means failure, since a written PNG holds at least its signature.
std::vector<uint8_t> EncodePng(const Image& image) {
  if (!detail::EncodableImage(image)) {
    detail::LogRejected("PNG encode failed", "<image>", "bad image size");
    return {};
  }
  std::vector<uint8_t> out;
  PngState state;
  state.output = &out;
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, OnPngError, OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    detail::LogRejected("PNG encode failed", "<image>", "out of memory");
    return {};
  }
  std::vector<png_bytep> rows;
  const bool ok = WritePng(png, info, &state, image, &rows);
  png_destroy_write_struct(&png, &info);
  if (!ok) {
    detail::LogRejected("PNG encode failed", "<image>", state.error);
    return {};
  }
  return out;
}

}  // namespace zk::formats
