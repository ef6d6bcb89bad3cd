/*
 * Wraps iconv to turn text into UTF-8 and uchardet to guess what encoding some bytes are in. A
 * converter keeps one iconv handle, which Open sets, Convert works through piece by piece and the
 * destructor closes. A guess looks for the zero bytes of UTF-16 first and asks the detector only
 * when that finds nothing.
 */
#include "tools/vkc/text_encoding.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <uchardet.h>

namespace {

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return out;
}

iconv_t HandleOf(void* handle) {
    return static_cast<iconv_t>(handle);
}

} // namespace

EncodingConverter::~EncodingConverter() {
    if (handle_ != nullptr)
        iconv_close(HandleOf(handle_));
}

bool EncodingConverter::Open(std::string_view from) {
    iconv_t handle = iconv_open("UTF-8", std::string(from).c_str());
    if (handle == iconv_t(-1))
        return false;
    // The old handle goes only once the new one is open, so a failed Open leaves the converter as
    // it was.
    if (handle_ != nullptr)
        iconv_close(HandleOf(handle_));
    handle_ = handle;
    return true;
}

// Needs an Open that succeeded. After Incomplete, in starts at the cut character, whose bytes must
// come again in front of the next input.
EncodingConverter::Step EncodingConverter::Convert(std::string_view& in, char*& out, char* outEnd) {
    char* inPos = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    size_t outLeft = size_t(outEnd - out);
    size_t result = iconv(HandleOf(handle_), &inPos, &inLeft, &out, &outLeft);
    // Taken at once, before another call can change errno.
    int error = errno;
    in = std::string_view(inPos, inLeft);
    if (result != size_t(-1))
        return Step::Done;
    return error == E2BIG ? Step::Full : error == EINVAL ? Step::Incomplete : Step::Invalid;
}

bool IsUtf8Name(std::string_view name) {
    std::string upper = Upper(name);
    return upper == "UTF-8" || upper == "UTF8";
}

std::string_view Utf16WithoutMark(std::string_view bytes) {
    constexpr size_t LookPairs = 128;
    constexpr size_t MinPairs = 4;
    size_t pairs = std::min(bytes.size() / 2, LookPairs);
    size_t lowFirst = 0, highFirst = 0;
    for (size_t i = 0; i < pairs; ++i) {
        bool zeroEven = bytes[2 * i] == 0, zeroOdd = bytes[2 * i + 1] == 0;
        // Two zero bytes are U+0000 in either byte order, which speaks against text.
        if (zeroEven && zeroOdd)
            return {};
        lowFirst += zeroOdd;
        highFirst += zeroEven;
    }
    // Most characters of such text are Latin; letters of other scripts have no zero byte.
    if (pairs < MinPairs || (lowFirst > 0 && highFirst > 0))
        return {};
    // Half the pairs are enough: of 8 pairs, 4 with a zero second byte and none with a zero first
    // byte give UTF-16LE.
    if (2 * lowFirst >= pairs)
        return "UTF-16LE";
    if (2 * highFirst >= pairs)
        return "UTF-16BE";
    return {};
}

std::string GuessEncoding(std::string_view bytes) {
    if (std::string_view wide = Utf16WithoutMark(bytes); !wide.empty())
        return std::string(wide);
    uchardet_t detector = uchardet_new();
    if (detector == nullptr)
        return {};
    std::string name;
    if (uchardet_handle_data(detector, bytes.data(), bytes.size()) == 0) {
        // The detector settles its answer only here, so this comes before the charset is asked
        // for.
        uchardet_data_end(detector);
        const char* found = uchardet_get_charset(detector);
        // Copied, since found belongs to the detector deleted below.
        name = found != nullptr ? Upper(found) : std::string();
    }
    uchardet_delete(detector);
    if (name == "ASCII" || IsUtf8Name(name))
        name.clear();
    // The detector names the standard an encoding extends; text from Windows is in the larger
    // set (quotes and the euro sign in Windows-1252, the extra signs of Windows' Shift-JIS).
    struct Wider {
        std::string_view name;
        std::string_view wider;
    };
    static constexpr Wider Widened[] = {
        {"ISO-8859-1", "WINDOWS-1252"}, {"GB2312", "GB18030"}, {"GBK", "GB18030"},
        {"SHIFT_JIS", "CP932"},         {"EUC-KR", "CP949"},
    };
    // Names compare exactly, which works because Upper has run; a cleared name matches no row and
    // is returned empty.
    for (const Wider& widened : Widened)
        if (name == widened.name)
            return std::string(widened.wider);
    return name;
}
