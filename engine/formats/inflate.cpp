#include <zlib.h>

#include <algorithm>

#include "engine/formats/particle_config.h"

namespace zk::formats {

// Accepts zlib or gzip framing (detected by zlib from the header); fails on
// damaged data, a missing end of stream, or more than `max_output` bytes.
template <class Bytes>
std::optional<Bytes> Inflate(std::span<const uint8_t> bytes, size_t max_output, size_t size_hint) {
  z_stream stream{};
  if (inflateInit2(&stream, 15 + 32) != Z_OK) return std::nullopt;
  // Inflated straight into the result, which grows by doubling (up to the
  // bound) when the hint, or the first guess, is short.
  Bytes out(std::min(max_output, size_hint > 0 ? size_hint : size_t{16384}));
  size_t filled = 0;
  stream.next_in = const_cast<Bytef*>(bytes.data());  // zlib never writes through next_in
  size_t remaining_in = bytes.size();
  int status = Z_OK;
  while (status == Z_OK) {
    uint8_t probe = 0;
    const bool full = filled == out.size();
    if (full && out.size() < max_output) {
      out.resize(std::min(max_output, std::max<size_t>(out.size() * 2, 16384)));
    }
    // At the bound, one byte more of output would be too much.
    const bool at_bound = filled == out.size();
    const uInt feed = static_cast<uInt>(std::min<size_t>(remaining_in, 1u << 30));
    stream.avail_in = feed;
    stream.next_out = at_bound ? &probe : out.data() + filled;
    const uInt room =
        at_bound ? 1u : static_cast<uInt>(std::min<size_t>(out.size() - filled, 1u << 30));
    stream.avail_out = room;
    status = inflate(&stream, Z_NO_FLUSH);
    remaining_in -= feed - stream.avail_in;
    const size_t produced = room - stream.avail_out;
    if (at_bound && produced > 0) {
      status = Z_BUF_ERROR;
      break;
    }
    filled += produced;
    if (status == Z_OK && produced == 0 && remaining_in == 0) status = Z_BUF_ERROR;  // truncated
  }
  inflateEnd(&stream);
  if (status != Z_STREAM_END) return std::nullopt;
  out.resize(filled);
  return out;
}

template std::optional<std::vector<uint8_t>> Inflate(std::span<const uint8_t>, size_t, size_t);
template std::optional<PageBytes> Inflate(std::span<const uint8_t>, size_t, size_t);

}  // namespace zk::formats
