// Layout of a sealed sheet (all integers little-endian):
//   0  "ZKSC"         magic
//   4  version        one byte, 1
//   5  nonce          12 bytes: HMAC-SHA256(key, plain length | compressed)[0..12]
//  17  plain length   u64, length of the PVR bytes
//  25  ciphertext     AES-128-GCM of zlib(PVR bytes), header as additional data
// end-16 tag          16 bytes
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/formats/format_log.h"
#include "engine/formats/image.h"
#include "engine/formats/particle_config.h"
#include "engine/formats/sheet_container.h"

namespace zk::formats {
namespace {

constexpr uint8_t kMagic[4] = {'Z', 'K', 'S', 'C'};
constexpr uint8_t kVersion = 1;
constexpr size_t kNonceSize = 12;
constexpr size_t kHeaderSize = 4 + 1 + kNonceSize + 8;
constexpr size_t kTagSize = 16;
// The largest PVR a sheet may hold: a picture of the decoders' whole pixel
// budget in RGBA8888 and its header. A larger one could never be decoded.
constexpr uint64_t kMaxPlainSize = (kMaxImagePixels * 4) + 4096;
// The first guess of the inflated size, as a multiple of the compressed size:
// the declared length is only a bound (a sheet may lie about it), so the
// buffer grows with what the stream really gives.
constexpr size_t kFirstGuessRatio = 4;

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The four parts in order, each big-endian.
struct KeyBytes {
  uint8_t bytes[16];
  explicit KeyBytes(const SheetKey& key) {
    for (size_t i = 0; i < 4; ++i) {
      for (size_t b = 0; b < 4; ++b)
        bytes[i * 4 + b] = static_cast<uint8_t>(key[i] >> (24 - 8 * b));
    }
  }
  ~KeyBytes() { OPENSSL_cleanse(bytes, sizeof bytes); }
  KeyBytes(const KeyBytes&) = delete;
  KeyBytes& operator=(const KeyBytes&) = delete;
};

// Runs AES-128-GCM over `in`; decrypting also checks `tag`.
bool RunGcm(bool encrypt, const KeyBytes& key, const uint8_t* nonce, std::span<const uint8_t> aad,
            std::span<const uint8_t> in, uint8_t* out, uint8_t* tag) {
  CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  if (!ctx) return false;
  const int enc = encrypt ? 1 : 0;
  int len = 0;
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_gcm(), nullptr, nullptr, nullptr, enc) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1 ||
      EVP_CipherInit_ex(ctx.get(), nullptr, nullptr, key.bytes, nonce, enc) != 1 ||
      EVP_CipherUpdate(ctx.get(), nullptr, &len, aad.data(), static_cast<int>(aad.size())) != 1) {
    return false;
  }
  // EVP takes int lengths: feed large inputs in pieces.
  constexpr size_t kPiece = 1 << 28;
  for (size_t done = 0; done < in.size(); done += kPiece) {
    const int n = static_cast<int>(std::min(kPiece, in.size() - done));
    if (EVP_CipherUpdate(ctx.get(), out + done, &len, in.data() + done, n) != 1) return false;
  }
  if (!encrypt && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag) != 1) {
    return false;
  }
  uint8_t final_block[16];
  if (EVP_CipherFinal_ex(ctx.get(), final_block, &len) != 1) return false;
  return !encrypt || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag) == 1;
}

}  // namespace

std::optional<PageBytes> OpenSheetContainer(std::span<const uint8_t> bytes, const SheetKey& key,
                                            const std::string& name) {
  auto reject = [&name](const char* reason) {
    detail::LogRejected("Bad sheet container", name, reason);
    return std::nullopt;
  };
  if (bytes.size() < kHeaderSize + kTagSize) return reject("truncated");
  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return reject("bad magic");
  if (bytes[4] != kVersion) return reject("unsupported version");
  uint64_t plain_size = 0;
  for (int i = 0; i < 8; ++i) plain_size |= uint64_t{bytes[17 + i]} << (8 * i);
  if (plain_size == 0 || plain_size > kMaxPlainSize) return reject("bad stored length");

  const std::span<const uint8_t> header = bytes.first(kHeaderSize);
  const std::span<const uint8_t> body =
      bytes.subspan(kHeaderSize, bytes.size() - kHeaderSize - kTagSize);
  uint8_t tag[kTagSize];
  std::memcpy(tag, bytes.data() + bytes.size() - kTagSize, kTagSize);
  PageBytes compressed(body.size());
  const KeyBytes key_bytes(key);
  if (!RunGcm(false, key_bytes, bytes.data() + 5, header, body, compressed.data(), tag)) {
    return reject("authentication failed (wrong key or damaged data)");
  }
  const size_t declared = static_cast<size_t>(plain_size);
  auto plain = Inflate<PageBytes>(compressed, declared,
                                  std::min(declared, compressed.size() * kFirstGuessRatio));
  if (!plain) return reject("bad compressed data or more than the declared length");
  if (plain->size() != plain_size) return reject("shorter than the declared length");
  return plain;
}

std::optional<PageBytes> OpenSheetContainer(std::span<const uint8_t> bytes,
                                            const std::string& name) {
  const std::optional<SheetKey> key = GetSheetKey();
  if (!key) {
    detail::LogRejected("Bad sheet container", name, "sheet key not set");
    return std::nullopt;
  }
  return OpenSheetContainer(bytes, *key, name);
}

std::vector<uint8_t> SealSheetContainer(std::span<const uint8_t> pvr_bytes, const SheetKey& key) {
  if (pvr_bytes.empty() || pvr_bytes.size() > kMaxPlainSize) {
    detail::LogRejected("Sheet seal failed", "<sheet>", "bad input size");
    return {};
  }
  uLongf compressed_size = compressBound(static_cast<uLong>(pvr_bytes.size()));
  std::vector<uint8_t> compressed(compressed_size);
  if (compress2(compressed.data(), &compressed_size, pvr_bytes.data(),
                static_cast<uLong>(pvr_bytes.size()), Z_BEST_COMPRESSION) != Z_OK) {
    detail::LogRejected("Sheet seal failed", "<sheet>", "compression failed");
    return {};
  }
  compressed.resize(compressed_size);
  return SealCompressedSheet(compressed, pvr_bytes.size(), key);
}

std::vector<uint8_t> SealCompressedSheet(std::span<const uint8_t> compressed, uint64_t plain_size,
                                         const SheetKey& key) {
  const KeyBytes key_bytes(key);
  // The nonce covers the declared length too: one stream declared with two
  // lengths must not share a nonce.
  std::vector<uint8_t> nonce_input(8);
  for (int i = 0; i < 8; ++i) nonce_input[i] = static_cast<uint8_t>(plain_size >> (8 * i));
  nonce_input.insert(nonce_input.end(), compressed.begin(), compressed.end());
  uint8_t digest[EVP_MAX_MD_SIZE];
  unsigned digest_size = 0;
  if (HMAC(EVP_sha256(), key_bytes.bytes, sizeof key_bytes.bytes, nonce_input.data(),
           nonce_input.size(), digest, &digest_size) == nullptr) {
    detail::LogRejected("Sheet seal failed", "<sheet>", "nonce derivation failed");
    return {};
  }

  std::vector<uint8_t> out(kHeaderSize + compressed.size() + kTagSize);
  std::memcpy(out.data(), kMagic, sizeof kMagic);
  out[4] = kVersion;
  std::memcpy(out.data() + 5, digest, kNonceSize);
  for (int i = 0; i < 8; ++i) out[17 + i] = static_cast<uint8_t>(plain_size >> (8 * i));
  uint8_t* tag = out.data() + out.size() - kTagSize;
  if (!RunGcm(true, key_bytes, out.data() + 5, std::span(out).first(kHeaderSize), compressed,
              out.data() + kHeaderSize, tag)) {
    detail::LogRejected("Sheet seal failed", "<sheet>", "encryption failed");
    return {};
  }
  return out;
}

}  // namespace zk::formats
