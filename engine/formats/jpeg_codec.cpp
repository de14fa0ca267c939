// JPEG through libjpeg-turbo. Errors longjmp back into the function that
// holds the setjmp; the objects it touches live in the caller.
#include <algorithm>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <cstdlib>

#include <jpeglib.h>
#include <string>

#include "engine/formats/format_log.h"
#include "engine/formats/image.h"
#include "engine/formats/image_limits.h"

namespace zk::formats {
namespace {

// Working memory libjpeg may use beyond the output picture (progressive
// coefficient buffers); more than this fails instead of swapping.
constexpr long kMaxDecoderMemory = 256L << 20;

struct JpegError {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  std::string message;
};

void OnJpegError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegError*>(cinfo->err);
  if (err->message.empty()) {
    char buffer[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, buffer);
    err->message = buffer;
  }
  std::longjmp(err->jump, 1);
}

// Warnings (premature end, corrupt entropy data) mean damaged data: the
// decoder would fill the rest with grey, so they are treated as errors.
void OnJpegMessage(j_common_ptr cinfo, int level) {
  if (level < 0) OnJpegError(cinfo);
}

void SilentOutput(j_common_ptr) {}

void InstallErrors(JpegError* err) {
  jpeg_std_error(&err->base);
  err->base.error_exit = OnJpegError;
  err->base.emit_message = OnJpegMessage;
  err->base.output_message = SilentOutput;
}

// *oversize is set when the header's size is beyond `limit` (already logged).
bool ReadJpeg(jpeg_decompress_struct* cinfo, JpegError* err, std::span<const uint8_t> bytes,
              const ImageSizeLimit& limit, const std::string& name, bool* oversize, Image* image) {
  if (setjmp(err->jump)) return false;
  jpeg_create_decompress(cinfo);
  cinfo->mem->max_memory_to_use = kMaxDecoderMemory;
  jpeg_mem_src(cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(cinfo, TRUE);
  if (!detail::SideOk(cinfo->image_width) || !detail::SideOk(cinfo->image_height)) {
    err->message = "bad dimensions";
    return false;
  }
  if (!detail::WithinLimit(cinfo->image_width, cinfo->image_height, limit, name)) {
    *oversize = true;
    return false;
  }
  cinfo->out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(cinfo);
  const size_t width = cinfo->output_width;
  const size_t height = cinfo->output_height;
  image->rgba.resize(width * height * 4);
  while (cinfo->output_scanline < cinfo->output_height) {
    JSAMPROW row = image->rgba.data() + size_t{cinfo->output_scanline} * width * 4;
    jpeg_read_scanlines(cinfo, &row, 1);
  }
  jpeg_finish_decompress(cinfo);
  image->width = static_cast<int>(width);
  image->height = static_cast<int>(height);
  return true;
}

// libjpeg-turbo reads the RGBA rows where they lie (the fourth byte is
// skipped); bottom-first rows are handed over in reverse by their pointers.
bool WriteJpeg(jpeg_compress_struct* cinfo, JpegError* err, const uint8_t* rgba, int width,
               int height, bool bottom_first, int quality, unsigned char** buffer,
               unsigned long* size) {
  if (setjmp(err->jump)) return false;
  jpeg_create_compress(cinfo);
  jpeg_mem_dest(cinfo, buffer, size);
  cinfo->image_width = static_cast<JDIMENSION>(width);
  cinfo->image_height = static_cast<JDIMENSION>(height);
  cinfo->input_components = 4;
  cinfo->in_color_space = JCS_EXT_RGBX;
  jpeg_set_defaults(cinfo);
  jpeg_set_quality(cinfo, quality, TRUE);
  jpeg_start_compress(cinfo, TRUE);
  const size_t stride = static_cast<size_t>(width) * 4;
  constexpr JDIMENSION kRowsPerCall = 16;
  JSAMPROW rows[kRowsPerCall];
  while (cinfo->next_scanline < cinfo->image_height) {
    const JDIMENSION first = cinfo->next_scanline;
    const JDIMENSION count = std::min(kRowsPerCall, cinfo->image_height - first);
    for (JDIMENSION i = 0; i < count; ++i) {
      const size_t y = bottom_first ? static_cast<size_t>(height) - 1 - (first + i) : first + i;
      // libjpeg only reads through these pointers.
      rows[i] = const_cast<JSAMPROW>(rgba + y * stride);
    }
    jpeg_write_scanlines(cinfo, rows, count);
  }
  jpeg_finish_compress(cinfo);
  return true;
}

}  // namespace

std::optional<Image> DecodeJpeg(std::span<const uint8_t> bytes, const std::string& name,
                                const ImageSizeLimit& limit) {
  if (bytes.size() < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8 || bytes[2] != 0xFF) {
    detail::LogRejected("Bad JPEG", name, "no JPEG signature");
    return std::nullopt;
  }
  jpeg_decompress_struct cinfo{};
  JpegError err;
  InstallErrors(&err);
  cinfo.err = &err.base;
  Image image;
  bool oversize = false;
  const bool ok = ReadJpeg(&cinfo, &err, bytes, limit, name, &oversize, &image);
  jpeg_destroy_decompress(&cinfo);
  if (!ok) {
    if (!oversize) detail::LogRejected("Bad JPEG", name, err.message);
    return std::nullopt;
  }
  return image;
}

std::vector<uint8_t> EncodeJpeg(const Image& image, int quality) {
  if (!detail::EncodableImage(image)) {
    detail::LogRejected("JPEG encode failed", "<image>", "bad image size or quality");
    return {};
  }
  return EncodeJpegRgba(image.rgba.data(), image.width, image.height, false, quality);
}

std::vector<uint8_t> EncodeJpegRgba(const uint8_t* rgba, int width, int height, bool bottom_first,
                                    int quality) {
  if (!rgba || width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide ||
      quality < 1 || quality > 100) {
    detail::LogRejected("JPEG encode failed", "<image>", "bad image size or quality");
    return {};
  }
  jpeg_compress_struct cinfo{};
  JpegError err;
  InstallErrors(&err);
  cinfo.err = &err.base;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  const bool ok =
      WriteJpeg(&cinfo, &err, rgba, width, height, bottom_first, quality, &buffer, &size);
  jpeg_destroy_compress(&cinfo);
  std::vector<uint8_t> out;
  if (ok && buffer != nullptr) out.assign(buffer, buffer + size);
  std::free(buffer);
  if (!ok) {
    detail::LogRejected("JPEG encode failed", "<image>", err.message);
    return {};
  }
  return out;
}

}  // namespace zk::formats
