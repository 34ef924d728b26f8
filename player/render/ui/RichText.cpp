/*
 * Cuts marked-up text into runs of one style each, given as byte ranges of the source, so no
 * letters are copied. On each tag the scan first emits the letters gathered so far in the style
 * then in force, and only then lets the tag change that style. Bold and italic are counters,
 * colours and sizes small fixed stacks, and the base style shows through where nothing is open.
 * This state is made anew for each text, so an unclosed tag lasts to the end of its own text and
 * no further.
 */
#include "player/render/ui/RichText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>

namespace lantern {

namespace {

constexpr std::size_t kDepth = 16; // nested colours or sizes kept; deeper ones replace the innermost

struct NamedColor {
    std::string_view name;
    Color color;
};
constexpr std::array<NamedColor, 11> kNamedColors{{{"white", {1, 1, 1, 1}},
                                                   {"black", {0, 0, 0, 1}},
                                                   {"red", {1, 0, 0, 1}},
                                                   {"green", {0, 1, 0, 1}},
                                                   {"blue", {0, 0, 1, 1}},
                                                   {"yellow", {1, 0.92f, 0.016f, 1}},
                                                   {"cyan", {0, 1, 1, 1}},
                                                   {"magenta", {1, 0, 1, 1}},
                                                   {"orange", {1, 0.5f, 0, 1}},
                                                   {"grey", {0.5f, 0.5f, 0.5f, 1}},
                                                   {"gray", {0.5f, 0.5f, 0.5f, 1}}}};

bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    // Bit 0x20 turns an ASCII capital into its small letter: 'R' (0x52) becomes 'r' (0x72). This
    // is exact because the second name is always made of letters alone.
    for (std::size_t i = 0; i < a.size(); ++i)
        if ((a[i] | 0x20) != (b[i] | 0x20))
            return false;
    return true;
}

// Takes a colour name or '#' with six or eight hex digits, with or without double quotes around
// it. Anything else gives no value, and the caller then keeps the colour in force.
std::optional<Color> readColor(std::string_view v) {
    if (!v.empty() && v.front() == '"' && v.back() == '"' && v.size() >= 2)
        v = v.substr(1, v.size() - 2);
    for (const NamedColor& named : kNamedColors)
        if (equalNoCase(v, named.name))
            return named.color;
    if (v.size() != 7 && v.size() != 9)
        return std::nullopt;
    if (v.front() != '#')
        return std::nullopt;
    std::array<float, 4> channels{1, 1, 1, 1};
    // Pairs of digits start at 1, 3, 5 and, with nine characters, 7: "#ff8000" gives 1, 128/255
    // and 0, and alpha keeps its preset 1.
    for (std::size_t i = 0; i * 2 + 1 < v.size(); ++i) {
        unsigned byte = 0;
        const char* first = v.data() + 1 + i * 2;
        const auto [end, ec] = std::from_chars(first, first + 2, byte, 16);
        // Both digits must be read: "f" followed by a letter that is no hex digit parses without
        // an error but stops one short.
        if (ec != std::errc() || end != first + 2)
            return std::nullopt;
        channels[i] = static_cast<float>(byte) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

// A percentage is of the base size, not of the size around it, so nested ones do not multiply:
// with a base of 14, "50%" gives 7 even inside "200%".
std::optional<float> readSize(std::string_view v, float base) {
    const bool percent = !v.empty() && v.back() == '%';
    if (percent)
        v.remove_suffix(1);
    float number = 0.0f;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), number);
    // Trailing characters refuse the whole value ("12px"), and the finite test is needed because
    // from_chars also reads "inf" and "nan".
    if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(number) || number <= 0.0f)
        return std::nullopt;
    return percent ? base * number / 100.0f : number;
}

// Values live in a fixed array, so nesting allocates nothing. With nothing pushed, pop does
// nothing and top gives back the base passed in.
template <class T> struct Stack {
    std::array<T, kDepth> items{};
    std::size_t count = 0;
    void push(const T& v) {
        if (count < kDepth)
            ++count;
        items[count - 1] = v;
    }
    void pop() { count -= count > 0 ? 1 : 0; }
    const T& top(const T& base) const { return count ? items[count - 1] : base; }
};

// Holds references to the base style and the run list, so both must outlive it.
class Parser {
public:
    Parser(const TextStyle& base, std::vector<TextRun>& runs) : base_(base), runs_(runs) {}

    // Applies the tag between '<' and '>'; a tag it does not know changes nothing.
    void apply(std::string_view tag) {
        const bool closing = !tag.empty() && tag.front() == '/';
        if (closing)
            tag.remove_prefix(1);
        const std::size_t equals = tag.find('=');
        const std::string_view name = tag.substr(0, equals);
        const std::string_view value = equals == std::string_view::npos ? "" : tag.substr(equals + 1);
        // Counting keeps the outer tag in force when an inner one closes: in "<b><b>x</b>y</b>"
        // the y is still bold. A closing tag with nothing open leaves the count at 0.
        if (equalNoCase(name, "b") && value.empty())
            bold_ += closing ? (bold_ > 0 ? -1 : 0) : 1;
        else if (equalNoCase(name, "i") && value.empty())
            italic_ += closing ? (italic_ > 0 ? -1 : 0) : 1;
        else if (equalNoCase(name, "color") && closing)
            colors_.pop();
        else if (equalNoCase(name, "color") && !closing) {
            if (const std::optional<Color> color = readColor(value))
                colors_.push(*color);
        } else if (equalNoCase(name, "size") && closing)
            sizes_.pop();
        else if (equalNoCase(name, "size") && !closing) {
            if (const std::optional<float> size = readSize(value, base_.size))
                sizes_.push(*size);
        }
    }

    void text(std::size_t begin, std::size_t end) {
        // Tags side by side, or at either end of the text, have no letters between them and make
        // no run.
        if (begin == end)
            return;
        const TextStyle style{fontStyle(), colors_.top(base_.color), sizes_.top(base_.size)};
        runs_.push_back({begin, end, style});
    }

private:
    FontStyle fontStyle() const {
        // Tags only add to the base: a bold base stays bold after </b>, and <i> within it gives
        // bold italic.
        const bool bold = bold_ > 0 || base_.font == FontStyle::Bold || base_.font == FontStyle::BoldItalic;
        const bool italic =
            italic_ > 0 || base_.font == FontStyle::Italic || base_.font == FontStyle::BoldItalic;
        if (bold)
            return italic ? FontStyle::BoldItalic : FontStyle::Bold;
        return italic ? FontStyle::Italic : FontStyle::Regular;
    }

    const TextStyle& base_;
    std::vector<TextRun>& runs_;
    int bold_ = 0;
    int italic_ = 0;
    Stack<Color> colors_;
    Stack<float> sizes_;
};

} // namespace

void plainText(std::string_view text, const TextStyle& base, std::vector<TextRun>& runs) {
    runs.clear();
    if (!text.empty())
        runs.push_back({0, text.size(), base});
}

void parseRichText(std::string_view text, const TextStyle& base, std::vector<TextRun>& runs) {
    runs.clear();
    Parser parser(base, runs);
    std::size_t start = 0; // of the letters not yet in a run
    std::size_t i = 0;
    while (i < text.size()) {
        // A '<' pairs with the first '>' after it, whatever lies between. In "a<b>B</b>" the tags
        // span bytes 1 to 3 and 5 to 8, leaving the runs [0, 1) and [4, 5).
        const std::size_t close = text[i] == '<' ? text.find('>', i + 1) : std::string_view::npos;
        if (close == std::string_view::npos) {
            ++i;
            continue;
        }
        // Every tag, known or not, is markup: the letters before it end their run.
        parser.text(start, i);
        parser.apply(text.substr(i + 1, close - i - 1));
        i = start = close + 1;
    }
    // The letters after the last tag have no tag to end them.
    parser.text(start, text.size());
}

} // namespace lantern
