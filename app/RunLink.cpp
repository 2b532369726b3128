/*
 * Turns a run's text into a link and back. make() deflates the text, writes the bytes in a
 * 64-letter alphabet and puts them after the site and the mark; read() undoes these steps in
 * reverse, checking the link's length before decoding and the text's size while inflating. Both
 * directions share the alphabet and the raw deflate format, so a change to either must be made on
 * both sides, and links already made would no longer open.
 */
#include "RunLink.h"

#include <zlib.h>

#include <array>

#include "platform/RunFile.h"

namespace bunstack::run_link {

namespace {

constexpr const char* kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr const char* kMark = "#run=";

std::string deflateRaw(const std::string& text) {
    z_stream z{};
    // Negative window bits mean raw deflate, with no zlib header or checksum; inflateRaw has to
    // ask for the same -15.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    // deflateBound gives the most the output can need, so a single Z_FINISH call fits; total_out
    // then trims the string.
    std::string out(deflateBound(&z, static_cast<uLong>(text.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Inflated, at most `most` bytes; nullopt for data that is no raw deflate or grows past it.
std::optional<std::string> inflateRaw(const std::string& data, std::size_t most, bool& tooBig) {
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) return std::nullopt;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    std::string out;
    std::array<char, 16384> chunk{};
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk.data());
        z.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&z, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        out.append(chunk.data(), chunk.size() - z.avail_out);
        // Checked after each chunk, so the output overshoots the limit by less than one chunk,
        // however far a short link expands.
        if (out.size() > most) {
            tooBig = true;
            break;
        }
        if (status == Z_OK && z.avail_in == 0 && z.avail_out != 0) break;  // cut short
    }
    inflateEnd(&z);
    // The stream must end exactly where the data does: bytes left over after it are refused as
    // well.
    if (tooBig || status != Z_STREAM_END || z.avail_in != 0) return std::nullopt;
    return out;
}

std::string base64Url(const std::string& bytes) {
    std::string out;
    unsigned bits = 0;
    int held = 0;
    for (unsigned char c : bytes) {
        bits = (bits << 8) | c;
        held += 8;
        while (held >= 6) {
            held -= 6;
            out += kAlphabet[(bits >> held) & 63u];
        }
    }
    // The last bits are filled up with zeros. The single byte 77 gives 19, T, and leaves the bits
    // 01, which become 16, Q.
    if (held > 0) out += kAlphabet[(bits << (6 - held)) & 63u];
    return out;
}

std::optional<std::string> fromBase64Url(const std::string& text) {
    std::string out;
    unsigned bits = 0;
    int held = 0;
    for (char c : text) {
        const char* at = std::char_traits<char>::find(kAlphabet, 64, c);
        if (!at) return std::nullopt;
        bits = (bits << 6) | static_cast<unsigned>(at - kAlphabet);
        held += 6;
        if (held >= 8) {
            held -= 8;
            out += static_cast<char>((bits >> held) & 0xffu);
        }
    }
    // Leftovers of 2 or 4 bits are padding and are dropped; 5 letters make 3 bytes and leave 6
    // bits.
    if (held >= 6) return std::nullopt;  // one letter too many
    return out;
}

}  // namespace

std::string make(const std::string& runText, const std::string& site) {
    return site + kMark + base64Url(deflateRaw(runText));
}

bool isLink(const std::string& text) {
    return text.find(kMark) != std::string::npos;
}

std::optional<std::string> read(const std::string& link, std::string& error) {
    if (link.size() > kMostLinkBytes) {
        error = "the link is too long to be a run (" + std::to_string(link.size()) +
                " characters, at most " + std::to_string(kMostLinkBytes) + ")";
        return std::nullopt;
    }
    const auto at = link.find(kMark);
    if (at == std::string::npos) {
        error = "the link holds no run (no #run= in it)";
        return std::nullopt;
    }
    std::string data = link.substr(at + std::char_traits<char>::length(kMark));
    // Another part of the fragment may follow.
    data = data.substr(0, data.find('&'));
    const auto bytes = fromBase64Url(data);
    bool tooBig = false;
    // A letter outside the alphabet skips inflating and leaves tooBig false, so the link is
    // reported as damaged.
    const auto text =
        bytes ? inflateRaw(*bytes, platform::RunFile::kMostBytes, tooBig) : std::nullopt;
    if (!text) {
        error = tooBig ? "the link's run is too big to be a game's"
                       : "the link is damaged: its run cannot be read";
        return std::nullopt;
    }
    return text;
}

}  // namespace bunstack::run_link
