#include <zlib.h>

#include <algorithm>

#include "engine/formats/particle_config.h"

namespace zk::formats {

// Accepts zlib or gzip framing (detected by zlib from the header); fails on
// damaged data, a missing end of stream, or more than `max_output` bytes.
std::optional<std::vector<uint8_t>> Inflate(std::span<const uint8_t> bytes, size_t max_output) {
  z_stream stream{};
  if (inflateInit2(&stream, 15 + 32) != Z_OK) return std::nullopt;
  std::vector<uint8_t> out;
  stream.next_in = const_cast<Bytef*>(bytes.data());  // zlib never writes through next_in
  size_t remaining_in = bytes.size();
  int status = Z_OK;
  uint8_t chunk[16384];
  while (status == Z_OK) {
    const uInt feed = static_cast<uInt>(std::min<size_t>(remaining_in, 1u << 30));
    stream.avail_in = feed;
    stream.next_out = chunk;
    stream.avail_out = sizeof chunk;
    status = inflate(&stream, Z_NO_FLUSH);
    remaining_in -= feed - stream.avail_in;
    const size_t produced = sizeof chunk - stream.avail_out;
    if (out.size() + produced > max_output) {
      status = Z_BUF_ERROR;
      break;
    }
    out.insert(out.end(), chunk, chunk + produced);
    if (status == Z_OK && produced == 0 && remaining_in == 0) status = Z_BUF_ERROR;  // truncated
  }
  inflateEnd(&stream);
  if (status != Z_STREAM_END) return std::nullopt;
  return out;
}

}  // namespace zk::formats
