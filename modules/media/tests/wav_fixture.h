// PCM WAV files written by the tests: RIFF header, an optional LIST/INFO chunk with the title
// (INAM), artist (IART) and album (IPRD), then the samples (silence).
#pragma once
#include <cstdint>
#include <string>

namespace media_test {

struct WavTags {
  std::string title, artist, album;  // written as given; an empty text is left out
};

inline void putU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}
inline void putU16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v));
  out.push_back(static_cast<char>(v >> 8));
}

inline void putU16BigEndian(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v >> 8));
  out.push_back(static_cast<char>(v));
}

// A chunk: id, size, data, and the pad byte an odd size needs.
inline std::string chunk(const char* id, const std::string& data) {
  std::string out(id, 4);
  putU32(out, static_cast<uint32_t>(data.size()));
  out += data;
  if (data.size() % 2 != 0) out.push_back('\0');
  return out;
}

// 8-bit mono PCM at `rate` Hz holding `samples` samples of silence.
inline std::string wavBytes(uint32_t rate, uint32_t samples, const WavTags& tags = {}) {
  std::string format;
  putU16(format, 1);     // PCM
  putU16(format, 1);     // mono
  putU32(format, rate);  // samples per second
  putU32(format, rate);  // bytes per second
  putU16(format, 1);     // block align
  putU16(format, 8);     // bits per sample
  std::string info;
  const std::pair<const char*, const std::string*> fields[] = {
      {"INAM", &tags.title}, {"IART", &tags.artist}, {"IPRD", &tags.album}};
  for (const auto& [id, text] : fields)
    if (!text->empty()) info += chunk(id, *text + '\0');
  std::string body = "WAVE" + chunk("fmt ", format);
  if (!info.empty()) body += chunk("LIST", "INFO" + info);
  body += chunk("data", std::string(samples, '\x80'));
  return chunk("RIFF", body);
}

// The fixtures the tests share: 8000 Hz mono 8-bit.
constexpr uint32_t kRate = 8000;
inline std::string song612() {  // 61.2 s, all three tags
  return wavBytes(kRate, 489600, {"Night Song", "Li Bai", "Tang Poems"});
}
inline std::string song600() {  // exactly 60.000 s, no album
  return wavBytes(kRate, 480000, {"Minute", "Anon", ""});
}

// A FLAC file that is its STREAMINFO block alone (8000 Hz mono 8-bit, `samples` long) and
// `padding` zero bytes: its stream declares no bit rate, so only the container's (size over
// duration) is known.
inline std::string bareFlacBytes(uint64_t samples, size_t padding) {
  std::string info;
  putU16BigEndian(info, 4096);  // smallest block
  putU16BigEndian(info, 4096);  // largest block
  info.append(6, '\0');         // frame sizes unknown
  const uint64_t packed = (uint64_t{kRate} << 44) | (uint64_t{0} << 41) | (uint64_t{7} << 36) | samples;
  for (int i = 7; i >= 0; --i) info.push_back(static_cast<char>(packed >> (8 * i)));
  info.append(16, '\0');  // no MD5
  std::string out = "fLaC";
  out.push_back(static_cast<char>(0x80));  // last metadata block, STREAMINFO
  out.push_back('\0');
  out.push_back('\0');
  out.push_back(static_cast<char>(info.size()));
  return out + info + std::string(padding, '\0');
}

}  // namespace media_test
