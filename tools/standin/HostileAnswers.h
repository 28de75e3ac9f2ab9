#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace httplib {
struct Response;
}

namespace standin {

// The ways a hostile server answers. The JSON kinds go to service paths, the image kinds to the files
// under /files/, the transport kinds to both.
enum class Hostile {
  // JSON
  Nested,      // tens of thousands of levels deep
  WrongType,   // the usual answer with every value of one depth swapped for another type
  BadStrings,  // the usual answer with hostile texts, and hostile file names at the end of addresses
  Many,        // the usual answer with each outer list grown to thousands of entries
  Garbage,     // HTML, random bytes, nothing, or a PNG where JSON belongs
  // images
  NotPng,   // HTML, JSON, random bytes, nothing, another format's header, a bare PNG signature
  HugePng,  // a PNG whose header claims a size nobody can decode (100000 x 100000 and the like)
  // transport
  Truncated,    // the usual answer cut short, with a Content-Length that fits the cut
  Huge,         // tens of MB, or just under the client's cap
  Endless,      // a chunked body that never ends
  LyingLength,  // a Content-Length that promises more, far more, or less than the body
  Trickle,      // a byte at a time, far slower than any time-out
  Stall,        // headers, then nothing for longer than any time-out
  Redirect,     // to a refused port, to itself, to other schemes
  OddStatus,    // 204, 301 without Location, 304, 418 and others, some with the usual body
};

std::optional<Hostile> parse_hostile(std::string_view name);
std::string_view hostile_name(Hostile kind);

// The kinds a hostile rotation goes through, in order, for an image path or a service path.
const std::vector<Hostile>& hostile_rotation(bool image);

// What a hostile answer is made from.
struct HostileRequest {
  std::string target;  // the request's path and query, for redirects back to it
  std::string plain;   // the usual answer of the path (fixture or file); empty when it has none
  bool image = false;
};

// Fills res with the answer of one kind; `variant` picks among the kind's forms (any number: it wraps).
// A trickle or a stall holds the answer back for hold_ms.
void answer_hostile(Hostile kind, int variant, const HostileRequest& request, int hold_ms,
                    httplib::Response& res);

// A PNG of the given header size: signature, IHDR, an empty IDAT and IEND, every CRC right.
std::string png_claiming(unsigned width, unsigned height);

}  // namespace standin
