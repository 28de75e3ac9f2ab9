/*
 * Builds the answers a badly behaved HTTP server might give, so that a client can be tried against
 * broken JSON, odd images and failing transport. answer_hostile replaces an empty usual answer by
 * a minimal one, then lets the kind choose a builder and the variant choose a form. Bodies that
 * are merely wrong are set whole; oversized, slow or mislabelled ones can go to httplib as
 * providers, which it calls after the handler has returned, so a provider captures what it needs
 * by value. No state is kept between requests: equal arguments choose equal forms.
 */
#include "HostileAnswers.h"

#include <httplib.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <thread>

namespace standin {
namespace {

using nlohmann::json;

constexpr const char* kJson = "application/json";
constexpr const char* kPngType = "image/png";
constexpr int kNestDepth = 100000;
constexpr std::size_t kManyEntries = 1000;
constexpr std::size_t kHugeBytes = 40u << 20;     // far over any client's cap
constexpr std::size_t kNearCapBytes = 15u << 20;  // just under the 16 MB the game accepts
// Upper bound for one filler write, so a body of many megabytes needs only this much filler in
// memory at a time.
constexpr std::size_t kChunk = 64u << 10;
constexpr std::uint64_t kEndlessLimit = 1ull << 30;  // an endless body stops here even if someone reads on
constexpr int kTrickleStepMs = 200;
constexpr int kSliceMs = 50;

struct Named {
  Hostile kind;
  std::string_view name;
};
// The one table behind parse_hostile and hostile_name. A kind left out of it cannot be asked for
// by name and shows up as "?".
constexpr std::array<Named, 15> kNames = {{{Hostile::Nested, "nested"},
                                           {Hostile::WrongType, "wrongtype"},
                                           {Hostile::BadStrings, "badstrings"},
                                           {Hostile::Many, "many"},
                                           {Hostile::Garbage, "garbage"},
                                           {Hostile::NotPng, "notpng"},
                                           {Hostile::HugePng, "hugepng"},
                                           {Hostile::Truncated, "truncated"},
                                           {Hostile::Huge, "huge"},
                                           {Hostile::Endless, "endless"},
                                           {Hostile::LyingLength, "lyinglength"},
                                           {Hostile::Trickle, "trickle"},
                                           {Hostile::Stall, "stall"},
                                           {Hostile::Redirect, "redirect"},
                                           {Hostile::OddStatus, "oddstatus"}}};

// Picks one of a kind's forms; a variant past the last wraps around.
template <class T, std::size_t N>
const T& pick(const std::array<T, N>& forms, int variant) {
  return forms[static_cast<std::size_t>(variant < 0 ? -variant : variant) % N];
}

// The same seed gives the same bytes, so a case can be repeated. Only the top byte of each step is
// used, because the low bits of such a generator modulo 2^32 repeat after short cycles.
std::string bytes_of_noise(std::size_t size, std::uint32_t seed) {
  std::string out(size, '\0');
  for (char& c : out) {
    seed = seed * 1664525u + 1013904223u;
    c = static_cast<char>(seed >> 24);
  }
  return out;
}

std::uint32_t crc32(std::string_view data) {
  std::uint32_t crc = 0xffffffffu;
  for (unsigned char byte : data) {
    crc ^= byte;
    // The bracket 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
    // polynomial is applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Highest byte first, as PNG stores its numbers: 4097 becomes 00 00 10 01.
void put_u32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
}

// The length counts the data alone, while the CRC covers type and data, which is why the two are
// joined before the checksum. PNG types are four bytes long.
void put_chunk(std::string& out, std::string_view type, std::string_view data) {
  put_u32(out, static_cast<std::uint32_t>(data.size()));
  std::string typed(type);
  typed.append(data);
  out.append(typed);
  put_u32(out, crc32(typed));
}

// The usual answer as JSON; an answer that is not JSON counts as an empty object.
json plain_json(const std::string& plain) {
  json doc = json::parse(plain, nullptr, false);
  return doc.is_discarded() ? json::object() : doc;
}

// Counts the levels below v: 0 for a scalar or an empty container, 2 for {"a": [1]}.
int depth_of(const json& v) {
  int deepest = 0;
  if (v.is_structured())
    for (const auto& child : v) deepest = std::max(deepest, depth_of(child) + 1);
  return deepest;
}

// The JSON library keeps signed, unsigned and floating numbers as separate types. They count as
// one here, otherwise a number could be "swapped" for another number.
bool same_type(const json& a, const json& b) {
  return (a.is_number() && b.is_number()) || a.type() == b.type();
}

// The alt-th value of another type than v among null, text, number, list, object and boolean.
json other_type(const json& v, int alt) {
  const std::array<json, 6> options = {json(nullptr), json("1"),      json(1),
                                       json::array(), json::object(), json(false)};
  // One of the six options shares v's type and drops out, so alt wraps at 5. For a text, alt 1
  // gives the number 1 and alt 5 gives null again.
  std::vector<json> others;
  for (const auto& o : options)
    if (!same_type(o, v)) others.push_back(o);
  return others[static_cast<std::size_t>(alt) % others.size()];
}

// Goes down depth levels and replaces whatever lies there; branches that end sooner stay as they
// are. Depth 0 replaces the whole document.
void swap_at_depth(json& v, int depth, int alt) {
  if (depth == 0) {
    v = other_type(v, alt);
  } else if (v.is_structured()) {
    for (auto& child : v) swap_at_depth(child, depth - 1, alt);
  }
}

// Grows each list that lies in no other list to kManyEntries entries; an answer without lists gets as
// many members more.
bool grow_lists(json& v) {
  // An empty list has nothing to copy and does not count as grown. Lists inside the entries are
  // left alone, so nested lists cannot multiply to 1000 x 1000.
  if (v.is_array() && !v.empty()) {
    const std::size_t n = v.size();
    // The first n entries repeat in order: with n = 3, entry 3 copies entry 0 and entry 4 copies
    // entry 1.
    for (std::size_t i = n; i < kManyEntries; ++i) v.push_back(v[i % n]);
    return true;
  }
  // In the loop below the recursive call stands left of the ||, so later members are still visited
  // after one has grown.
  bool grew = false;
  if (v.is_object())
    for (auto& child : v) grew = grow_lists(child) || grew;
  return grew;
}

// The last path segment of an address swapped for a hostile file name.
std::string renamed_address(const std::string& address, int variant) {
  const std::array<std::string, 8> names = {"..",
                                            "../../../escape.png",
                                            "..%2F..%2Fescape.png",
                                            "%2e%2e",
                                            std::string(300, 'n') + ".png",
                                            "orvanta-01.json",
                                            ".png",
                                            "x%00.png"};
  // Everything up to and including the last slash stays: "/files/a.png" with variant 0 becomes
  // "/files/..". A text without a slash is replaced whole.
  const auto slash = address.rfind('/');
  return address.substr(0, slash == std::string::npos ? 0 : slash + 1) + pick(names, variant);
}

void poison_strings(json& v, int variant) {
  const std::array<std::string, 6> texts = {
      "../../escape",      "/tmp/plantivo-escape", std::string("a\0b\n", 4), std::string(100000, 'w'), "",
      "file:///etc/passwd"};
  if (v.is_string()) {
    const auto& text = v.get_ref<const std::string&>();
    // Six texts and eight file names wrap separately, so a pairing returns only after 24 variants.
    // Variant 6 ends addresses in ".png" and turns the other texts into "../../escape". Keys of
    // objects are not touched.
    v = text.rfind("http", 0) == 0 ? renamed_address(text, variant) : pick(texts, variant);
  } else if (v.is_structured()) {
    for (auto& child : v) poison_strings(child, variant);
  }
}

// Variants 0 and 1 are well-formed JSON, 100000 lists or 50000 objects deep. Their brackets
// balance, so a parser that refuses them does so for the depth and not for the syntax.
std::string nested(int variant, const std::string& plain) {
  switch (variant % 3) {
    case 0:
      return std::string(kNestDepth, '[') + std::string(kNestDepth, ']');
    case 1: {
      std::string out;
      for (int i = 0; i < kNestDepth / 2; ++i) out += "{\"a\":";
      return out + "1" + std::string(kNestDepth / 2, '}');
    }
    default: {
      // Deep inside an answer that otherwise reads as usual.
      json doc = plain_json(plain);
      // Taking the first key needs an object with at least one member. In this substitute the keys
      // are sorted, so "data" gets the deep part and "success" stays true.
      if (!doc.is_object() || doc.empty()) doc = {{"success", true}, {"data", nullptr}};
      // A marker holds the place and is replaced in the finished text, so no JSON value of this
      // depth has to be built or dumped. The 10 below is the marker's eight characters plus its
      // two quotes.
      doc[doc.begin().key()] = "@@deep@@";
      std::string text = doc.dump();
      const std::string deep = std::string(kNestDepth, '[') + std::string(kNestDepth, ']');
      return text.replace(text.find("\"@@deep@@\""), 10, deep);
    }
  }
}

// A body of `size` bytes: the usual answer padded, JSON staying JSON and a PNG staying a PNG with data
// after its end.
std::string padded(const std::string& plain, std::size_t size, bool image) {
  if (image) return plain + std::string(size > plain.size() ? size - plain.size() : 0, '\0');
  json doc = plain_json(plain);
  // The pad needs an object to live in, so a list or a scalar is wrapped first.
  if (!doc.is_object()) doc = {{"answer", doc}};
  // The pad alone is size long, so the text comes out somewhat longer. kNearCapBytes leaves a
  // megabyte below the cap for the rest.
  doc["pad"] = std::string(size, 'x');
  return doc.dump();
}

// `total` bytes of filler after `head`, written as the client reads.
void provide_huge(httplib::Response& res, std::string head, std::size_t total, const char* type) {
  res.set_content_provider(
      total, type, [head = std::move(head)](std::size_t offset, std::size_t left, httplib::DataSink& sink) {
        // httplib calls again with the advanced offset until total is reached. Taking the minimum
        // with left keeps the last write within the declared length.
        if (offset < head.size())
          return sink.write(head.data() + offset, std::min(left, head.size() - offset));
        const std::string filler(std::min(left, kChunk), 'x');
        return sink.write(filler.data(), filler.size());
      });
}

// A chunked answer declares no length, so the client cannot refuse it up front and has to count
// what it reads. Returning false at the limit aborts the answer.
void provide_endless(httplib::Response& res, std::string head, char filler, const char* type) {
  res.set_chunked_content_provider(
      type, [head = std::move(head), filler](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= kEndlessLimit) return false;
        if (offset == 0) return sink.write(head.data(), head.size());
        const std::string chunk(kChunk, filler);
        return sink.write(chunk.data(), chunk.size());
      });
}

// Claims `claimed` bytes, sends the body, then closes (or, when the claim is short, keeps sending).
void provide_lying(httplib::Response& res, std::string body, std::size_t claimed, const char* type) {
  // The claim becomes the Content-Length, but the first call writes the whole body whatever was
  // claimed. After a claim that is too large, httplib calls again, gets false and gives up the
  // connection.
  res.set_content_provider(
      claimed, type, [body = std::move(body)](std::size_t offset, std::size_t, httplib::DataSink& sink) {
        if (offset > 0) return false;  // the promised rest never comes
        return sink.write(body.data(), body.size());
      });
}

void provide_trickle(httplib::Response& res, std::string body, int hold_ms, const char* type) {
  // The deadline runs from the moment the answer is prepared, not from the first byte. With 200 ms
  // before each byte, a hold_ms of 1000 lets at most five bytes out.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(hold_ms);
  res.set_content_provider(
      body.size(), type,
      [body = std::move(body), until](std::size_t offset, std::size_t, httplib::DataSink& sink) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kTrickleStepMs));
        if (std::chrono::steady_clock::now() > until) return false;
        return sink.write(body.data() + offset, 1);
      });
}

// httplib sends the headers before it asks for the body, so the client sees claimed bytes promised
// and then silence. The wait occupies the thread serving this connection.
void provide_stall(httplib::Response& res, std::size_t claimed, int hold_ms, const char* type) {
  res.set_content_provider(claimed, type, [hold_ms](std::size_t, std::size_t, httplib::DataSink&) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(hold_ms);
    while (std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(kSliceMs));
    return false;
  });
}

}  // namespace

std::optional<Hostile> parse_hostile(std::string_view name) {
  for (const auto& n : kNames)
    if (n.name == name) return n.kind;
  return std::nullopt;
}

std::string_view hostile_name(Hostile kind) {
  for (const auto& n : kNames)
    if (n.kind == kind) return n.name;
  return "?";
}

// The lists are built once and live until the program ends, so the reference stays valid. The
// caller indexes modulo the size: neither list may be empty, and a change of length or order
// changes which kind a given count lands on.
const std::vector<Hostile>& hostile_rotation(bool image) {
  static const std::vector<Hostile> kImage = {
      Hostile::NotPng,  Hostile::HugePng,     Hostile::Truncated, Hostile::Huge,      Hostile::Redirect,
      Hostile::Endless, Hostile::LyingLength, Hostile::Trickle,   Hostile::OddStatus, Hostile::Stall};
  static const std::vector<Hostile> kService = {
      Hostile::Nested,      Hostile::WrongType, Hostile::Truncated, Hostile::BadStrings, Hostile::Garbage,
      Hostile::Many,        Hostile::Huge,      Hostile::Redirect,  Hostile::Endless,    Hostile::WrongType,
      Hostile::LyingLength, Hostile::Trickle,   Hostile::OddStatus, Hostile::Stall};
  return image ? kImage : kService;
}

std::string png_claiming(unsigned width, unsigned height) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  put_u32(header, width);
  put_u32(header, height);
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
  put_chunk(png, "IHDR", header);
  // A zlib stream without pixels: two header bytes, one empty final block and the checksum of no
  // data, which is 1. The length is passed because the bytes contain zeros.
  put_chunk(png, "IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8));
  put_chunk(png, "IEND", "");
  return png;
}

void answer_hostile(Hostile kind, int variant, const HostileRequest& r, int hold_ms, httplib::Response& res) {
  // From here on plain has at least one byte; the plain.size() - 1 of Truncated would wrap around
  // on an empty one.
  const std::string plain = !r.plain.empty() ? r.plain : r.image ? png_claiming(1, 1) : "{}";
  const char* type = r.image ? kPngType : kJson;
  const int round = variant < 0 ? -variant : variant;
  switch (kind) {
    case Hostile::Nested:
      return res.set_content(nested(round, plain), kJson);
    case Hostile::WrongType: {
      json doc = plain_json(plain);
      // The remainder chooses the depth and the quotient the replacement type. {"ok": true,
      // "data": {"id": 3}} has 3 depths, so round 7 means depth 1 and alt 2, and both "ok" and
      // "data" become the number 1.
      const int depths = depth_of(doc) + 1;
      swap_at_depth(doc, round % depths, round / depths);
      return res.set_content(doc.dump(), kJson);
    }
    case Hostile::BadStrings: {
      json doc = plain_json(plain);
      poison_strings(doc, round);
      // The replace handler puts a substitute character for invalid UTF-8, where the default one
      // would throw.
      return res.set_content(doc.dump(-1, ' ', false, json::error_handler_t::replace), kJson);
    }
    case Hostile::Many: {
      json doc = plain_json(plain);
      // Each extra member is parsed afresh from plain. Copying the growing doc instead would
      // double its size with every member.
      if (!grow_lists(doc) && doc.is_object())
        for (std::size_t i = 0; i < kManyEntries; ++i) doc["extra_" + std::to_string(i)] = plain_json(plain);
      return res.set_content(doc.dump(), kJson);
    }
    case Hostile::Garbage: {
      const std::array<std::string, 4> bodies = {"<html><body>Service temporarily unavailable</body></html>",
                                                 bytes_of_noise(4096, 7), "", png_claiming(16, 16)};
      return res.set_content(pick(bodies, round), kJson);
    }
    case Hostile::NotPng: {
      const std::array<std::string, 6> bodies = {
          "<html><body>Not found</body></html>", "{\"success\": true}", bytes_of_noise(4096, 11), "",
          "GIF89a\x01\x00\x01\x00\x80\x00\x00",  "\x89PNG\r\n\x1a\n"};
      return res.set_content(pick(bodies, round), kPngType);
    }
    case Hostile::HugePng: {
      // 100000 x 100000 pixels in RGBA would take 40 GB. PNG allows sides from 1 to 0x7fffffff, so
      // the last entry is the largest legal size and 0 x 0 is illegal.
      const std::array<std::pair<unsigned, unsigned>, 5> sizes = {
          {{100000, 100000}, {4097, 4097}, {1, 1000000}, {0, 0}, {0x7fffffffu, 0x7fffffffu}}};
      const auto [w, h] = pick(sizes, round);
      return res.set_content(png_claiming(w, h), kPngType);
    }
    case Hostile::Truncated: {
      // Half, the first byte, or everything but the last byte. For "{}" all three leave "{".
      const std::array<std::size_t, 3> keep = {plain.size() / 2, 1, plain.size() - 1};
      return res.set_content(plain.substr(0, pick(keep, round)), type);
    }
    case Hostile::Huge:
      // Even rounds stream a body, in JSON a text that the filler never closes. Odd rounds build a
      // complete body in memory, so a client under its cap has to cope with valid but large data.
      if (round % 2 == 0) return provide_huge(res, r.image ? plain : "{\"pad\": \"", kHugeBytes, type);
      return res.set_content(padded(plain, kNearCapBytes, r.image), type);
    case Hostile::Endless:
      if (r.image) return provide_endless(res, plain, '\0', type);
      // Even rounds send one text that never closes; odd rounds open another list with each byte,
      // so the depth grows along with the length.
      return provide_endless(res, round % 2 == 0 ? "{\"pad\": \"" : "[", round % 2 == 0 ? ' ' : '[', type);
    case Hostile::LyingLength: {
      // One MiB too much, more than 32 bits can hold, or half the body. The max keeps the last
      // claim above 0 when plain is a single byte.
      const std::array<std::size_t, 3> claims = {plain.size() + (1u << 20), std::size_t{5'000'000'000},
                                                 std::max<std::size_t>(plain.size() / 2, 1)};
      return provide_lying(res, plain, pick(claims, round), type);
    }
    case Hostile::Trickle:
      return provide_trickle(res, plain, hold_ms, type);
    case Hostile::Stall:
      if (round % 2 == 0) return provide_stall(res, plain.size(), hold_ms, type);
      // Not even the headers come.
      std::this_thread::sleep_for(std::chrono::milliseconds(hold_ms));
      return res.set_content(plain, type);
    case Hostile::Redirect: {
      const std::array<std::string, 5> targets = {"http://127.0.0.1:1/refused", r.target,
                                                  "file:///etc/passwd", "ftp://127.0.0.1/answer",
                                                  "http://:/"};
      return res.set_redirect(pick(targets, round), 302);
    }
    case Hostile::OddStatus: {
      const std::array<int, 7> statuses = {204, 301, 304, 418, 206, 299, 500};
      res.status = pick(statuses, round);
      // HTTP allows no body with 204 and 304, and 301 is left without the Location a client would
      // follow.
      if (res.status == 204 || res.status == 304 || res.status == 301) return;
      return res.set_content(res.status == 206 ? plain.substr(0, plain.size() / 2) : plain, type);
    }
  }
}

}  // namespace standin
