/*
 * Decodes a PCL job into pages of glyph and rectangle marks, fonts, events and a list of problems.
 * Decoder walks the bytes command by command: decodeUntil hands escapes to nextParameter and
 * parameter, which pass each one to its handler, and printable bytes to the glyph lookup. Handlers
 * share the cursor, the assigned font ID and character code, so the order of commands in the job
 * matters. Bad input is reported as a problem and decoding goes on. PclPrefixDecoder keeps a
 * Decoder stopped after a common front and copies it for each job that begins with it.
 */
#include "support/pcl_decoder.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>

namespace pcltest {

namespace detail {

constexpr int kEsc = 27;
constexpr std::size_t kMaxProblems = 1000;

// Goes through uint8_t because char may be signed: the bytes 0x01 0x2C give 300. The caller makes
// sure that at + 1 lies within raw.
int be16(std::string_view raw, std::size_t at) {
    return (static_cast<uint8_t>(raw[at]) << 8) | static_cast<uint8_t>(raw[at + 1]);
}
// Reads the two bytes as two's complement: 0xFF 0xFE gives -2.
int signed16(std::string_view raw, std::size_t at) {
    return static_cast<int16_t>(static_cast<uint16_t>(be16(raw, at)));
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
int byteAt(std::string_view raw, std::size_t at) {
    return static_cast<uint8_t>(raw[at]);
}

// Reads up to offset 25 without a check, so raw must hold at least 26 bytes;
// Decoder::fontDescriptor tests this first.
FontDescriptor parseFontDescriptor(std::string_view raw) {
    FontDescriptor d;
    d.raw = raw;
    d.size = be16(raw, 0);
    d.format = byteAt(raw, 2);
    d.fontType = byteAt(raw, 3);
    d.reserved = be16(raw, 4);
    d.baseline = be16(raw, 6);
    d.cellWidth = be16(raw, 8);
    d.cellHeight = be16(raw, 10);
    d.orientation = byteAt(raw, 12);
    d.spacing = byteAt(raw, 13);
    d.symbolSet = be16(raw, 14);
    d.pitch = be16(raw, 16);
    d.height = be16(raw, 18);
    d.xHeight = be16(raw, 20);
    d.widthType = byteAt(raw, 22);
    d.style = byteAt(raw, 23);
    d.strokeWeight = byteAt(raw, 24);
    d.typeface = byteAt(raw, 25);
    return d;
}

// Needs the 16 bytes that characterData checks for. The offsets and deltaX are signed, as a glyph
// may begin left of or below the cursor; width and height are not.
CharDescriptor parseCharDescriptor(std::string_view raw) {
    CharDescriptor d;
    d.format = byteAt(raw, 0);
    d.continuation = byteAt(raw, 1);
    d.size = byteAt(raw, 2);
    d.charClass = byteAt(raw, 3);
    d.orientation = byteAt(raw, 4);
    d.reserved = byteAt(raw, 5);
    d.leftOffset = signed16(raw, 6);
    d.topOffset = signed16(raw, 8);
    d.width = be16(raw, 10);
    d.height = be16(raw, 12);
    d.deltaX = signed16(raw, 14);
    return d;
}

// One parameter of a parameterized escape: ESC, the parameterized and group
// characters, a value with its sign, and the upper-case parameter character.
struct Parameter {
    char family = 0; // '*', '&', '(', ')'
    char group = 0;  // 'p', 'c', 'l', 's', or 0 when none
    char letter = 0; // upper case
    long value = 0;
    bool relative = false;  // written with a sign
    bool continues = false; // a lower-case parameter character: more follow
    // The command as problem messages show it: a relative move by 5 reads "ESC *p+5X". A negative
    // value brings its own sign.
    std::string text() const {
        std::string t = "ESC ";
        t.push_back(family);
        if (group != 0) t.push_back(group);
        if (relative && value >= 0) t.push_back('+');
        return t + std::to_string(value) + letter;
    }
};

// The state of one decoding run. It is copied member by member to branch off from a kept front,
// with the fonts shared between the copies; code that changes a font must therefore get it from
// changedFont.
class Decoder {
  public:
    Decoder(std::string_view in, DecodeOptions options) : in_(in), options_(options) {
        page_.landscape = landscape_;
    }
    PclJob run() {
        decodeUntil(in_.size());
        return finish();
    }
    // Decodes the commands that begin before end; where the last one ended.
    std::size_t decodeUntil(std::size_t end);
    // The job as decoded; the decoder is spent.
    PclJob finish();
    // Goes on in other bytes, which hold the bytes decoded so far at their
    // front.
    void continueIn(std::string_view in) {
        // pos_ stays as it is, which is right only because the new bytes begin with those already
        // decoded.
        in_ = in;
        forgetPrimary();
    }
    // From here on only the problems are kept: no events, marks or pages.
    void keepOnlyProblems() {
        // Marks are still counted in marksOnPage_, so the problems that depend on marks on the
        // page are found as before.
        keepJob_ = false;
        options_.render = false;
    }
    // The problems found so far; the decoder is spent.
    std::vector<std::string> takeProblems() { return std::move(job_.problems); }

  private:
    // A view: the bytes must outlive the decoder's use of them.
    std::string_view in_;
    DecodeOptions options_;
    std::size_t pos_ = 0;
    // Where the current command began, for the messages. All parameters of a combined escape
    // report the offset of its ESC.
    std::size_t commandStart_ = 0;
    PclJob job_;
    Page page_;
    // The fonts in download order, moved into job_.fonts at the end. A copy
    // of the decoder shares them until it changes one (copy on write): a
    // kept front's fonts are not copied for every job decoded from it.
    std::vector<std::shared_ptr<Font>> fonts_;
    // A second download of an ID points the entry at the new font; the older one stays in fonts_
    // and so in the finished job.
    std::map<int, std::size_t> loaded_; // font ID -> index in fonts_
    int assignedId_ = 0;                // ESC *c#D
    int charCode_ = 0;                  // ESC *c#E
    int primaryId_ = 0;                 // ESC (#X
    bool landscape_ = false;
    // Glyph advances come in quarter dots, so x is kept that finely to add them without rounding;
    // y moves in whole dots.
    long x4_ = 0; // quarter dots
    long y_ = 0;
    // Set by an absolute move and cleared by a reset, a page end and a change of orientation or
    // page size. A mark drawn while either is false is a problem.
    bool xKnown_ = false, yKnown_ = false;
    long rectWidth_ = 0, rectHeight_ = 0;
    // The primary font and its glyphs by code, looked up once per job part:
    // forgotten whenever a font or a glyph is loaded, another font selected
    // or the fonts reset.
    const Font* primaryFont_ = nullptr;
    // Indexed by the character code; 128 entries cover the bytes 33 to 126 that printable is
    // called with.
    std::array<const Glyph*, 128> glyphByCode_{};
    bool primaryKnown_ = false;
    bool keepJob_ = true;
    std::size_t marksOnPage_ = 0; // glyphs and rectangles, kept or not
    void forgetPrimary() { primaryKnown_ = false; }

    void problem(const std::string& what);
    void escape();
    void twoCharEscape(int c);
    std::optional<Parameter> nextParameter(char family, char group);
    void parameter(const Parameter& p);
    void cursorCommand(const Parameter& p);
    void rectangleCommand(const Parameter& p);
    void fontCommand(const Parameter& p);
    std::optional<std::string_view> binaryData(const Parameter& p);
    void fontDescriptor(const Parameter& p);
    void characterData(const Parameter& p);
    void selectFont(const Parameter& p);
    void orientation(const Parameter& p);
    void jobSetting(const Parameter& p);
    void pageSize(const Parameter& p);
    void printable(int c);
    void drawGlyph(const Glyph& glyph, int x, int y);
    bool positionKnown(const char* what);
    void finishPage(PageEnd how);
    void reset();
    const Font* loadedFont(int id) const;
    // The loaded font, made this decoder's own first if it is shared.
    Font* changedFont(int id);
    bool pageHasMarks() const { return marksOnPage_ != 0; }
};

void Decoder::problem(const std::string& what) {
    // The entry after the 1000th is the closing line, which makes the size 1001; from then on the
    // next test drops everything, so a broken job cannot fill the memory.
    if (job_.problems.size() == kMaxProblems) job_.problems.push_back("... more problems");
    if (job_.problems.size() > kMaxProblems) return;
    job_.problems.push_back("byte " + std::to_string(commandStart_) + ": " + what);
}

// end is tested only between commands. A command that begins before it is decoded whole, so the
// result can lie beyond end, for instance when end falls inside font data.
std::size_t Decoder::decodeUntil(std::size_t end) {
    while (pos_ < end && pos_ < in_.size()) {
        commandStart_ = pos_;
        int c = static_cast<uint8_t>(in_[pos_++]);
        if (c == kEsc) {
            escape();
        } else if (c == 12) {
            finishPage(PageEnd::FormFeed);
            if (keepJob_) job_.events.push_back("form feed");
        } else if (c >= 33 && c <= 126) {
            // A blank (32) is not in this range: it and the control bytes other than ESC and form
            // feed are reported as unexpected.
            printable(c);
        } else {
            problem("unexpected byte " + std::to_string(c));
        }
    }
    return pos_;
}

PclJob Decoder::finish() {
    // A page without marks after the last page end is not added, so a job ending in a form feed or
    // reset gets no extra blank page.
    if (pageHasMarks()) finishPage(PageEnd::EndOfJob);
    job_.fonts.reserve(fonts_.size());
    // A font owned by this decoder alone is moved out. One that a kept front still shares has to
    // be copied, or the next job decoded from that front would find it empty.
    for (std::shared_ptr<Font>& font : fonts_)
        job_.fonts.push_back(font.use_count() == 1 ? std::move(*font) : *font);
    fonts_.clear();
    loaded_.clear();
    forgetPrimary();
    return std::move(job_);
}

void Decoder::escape() {
    if (pos_ >= in_.size()) return problem("the job ends inside an escape sequence");
    int c = static_cast<uint8_t>(in_[pos_++]);
    // The characters 33 to 47 open a parameterized escape; any other one makes a two-character
    // escape.
    if (c < 33 || c > 47) return twoCharEscape(c);
    char family = static_cast<char>(c);
    char group = 0;
    // The group character is optional and holds for all parameters that follow: "ESC *p300x400Y"
    // gives the group 'p' once, then 300 X and 400 Y.
    if (pos_ < in_.size() && in_[pos_] >= 96 && in_[pos_] <= 126) group = in_[pos_++];
    for (;;) {
        std::optional<Parameter> p = nextParameter(family, group);
        // A malformed parameter ends the escape with pos_ on the offending byte, which decodeUntil
        // then takes as the start of the next command. An ESC there is thus not lost.
        if (!p) return;
        parameter(*p);
        if (!p->continues) return;
    }
}

void Decoder::twoCharEscape(int c) {
    if (c == 'E') return reset();
    problem("unknown escape ESC " + std::string(1, static_cast<char>(c)));
}

// Reads an optional sign, the digits and the closing character. No digits mean the value 0.
// Returns nothing, with a problem noted, when the job ends or the closing character is not valid.
std::optional<Parameter> Decoder::nextParameter(char family, char group) {
    Parameter p{.family = family, .group = group};
    if (pos_ < in_.size() && (in_[pos_] == '+' || in_[pos_] == '-')) {
        p.relative = true;
        ++pos_;
    }
    // pos_ has moved past the sign, so the byte before it tells which sign it was.
    bool negative = p.relative && in_[pos_ - 1] == '-';
    while (pos_ < in_.size() && isDigit(in_[pos_])) {
        // Caps the value at 1000000000 while still consuming the remaining digits, so a long
        // number neither grows without bound nor leaves digits behind.
        p.value = std::min(p.value * 10 + (in_[pos_] - '0'), 1000000000L);
        ++pos_;
    }
    // Only the whole part is used: 12.5 is reported and then taken as 12.
    if (pos_ < in_.size() && in_[pos_] == '.') {
        problem("a fraction in a value");
        ++pos_;
        while (pos_ < in_.size() && isDigit(in_[pos_]))
            ++pos_;
    }
    if (negative) p.value = -p.value;
    if (pos_ >= in_.size()) {
        problem("the job ends inside an escape sequence");
        return std::nullopt;
    }
    int letter = static_cast<uint8_t>(in_[pos_]);
    p.continues = letter >= 96 && letter <= 126;
    // 'x' (120) becomes 'X' (88), so handlers compare with upper case only; continues remembers
    // the difference. The range 96 to 126 lands on 64 to 94, the range accepted below.
    if (p.continues) letter -= 32;
    if (letter < 64 || letter > 94) {
        problem("malformed escape sequence before byte " + std::to_string(letter));
        return std::nullopt;
    }
    ++pos_;
    p.letter = static_cast<char>(letter);
    return p;
}

// The family, group and parameter characters of a command as one number,
// so that a command is told by one switch.
constexpr int commandKey(char family, char group, char letter) {
    // The casts keep a negative char from setting the higher bits. '*', 'p', 'X' give 0x2A7058; a
    // missing group is 0. It is constexpr so that it can form the case labels.
    return static_cast<unsigned char>(family) << 16 | static_cast<unsigned char>(group) << 8 |
           static_cast<unsigned char>(letter);
}

// The letter is upper case here, whether or not more parameters follow it. Each case picks the
// handler by all three characters, and the handlers then tell their own commands apart by the
// letter.
void Decoder::parameter(const Parameter& p) {
    switch (commandKey(p.family, p.group, p.letter)) {
    case commandKey('*', 'p', 'X'):
    case commandKey('*', 'p', 'Y'):
        return cursorCommand(p);
    case commandKey('*', 'c', 'A'):
    case commandKey('*', 'c', 'B'):
    case commandKey('*', 'c', 'P'):
        return rectangleCommand(p);
    case commandKey('*', 'c', 'D'):
    case commandKey('*', 'c', 'E'):
    case commandKey('*', 'c', 'F'):
        return fontCommand(p);
    case commandKey(')', 's', 'W'):
        return fontDescriptor(p);
    case commandKey('(', 's', 'W'):
        return characterData(p);
    case commandKey('(', '\0', 'X'):
        return selectFont(p);
    case commandKey('&', 'l', 'O'):
        return orientation(p);
    case commandKey('&', 'l', 'A'):
        return pageSize(p);
    case commandKey('&', 'l', 'S'):
    case commandKey('&', 'l', 'X'):
        return jobSetting(p);
    default:
        problem("unknown command " + p.text());
        if (p.letter == 'W') binaryData(p); // skip its data all the same
    }
}

void Decoder::cursorCommand(const Parameter& p) {
    if (p.letter == 'X') {
        if (p.relative && !xKnown_) problem("a relative horizontal move from an unknown position");
        // From dot 100 (x4_ 400) a relative move of 5 gives 420, dot 105. A relative move from an
        // unknown position is carried out too but leaves the position unknown, so a later mark is
        // reported as well.
        x4_ = p.relative ? x4_ + 4 * p.value : 4 * p.value;
        xKnown_ = xKnown_ || !p.relative;
    } else {
        if (p.relative && !yKnown_) problem("a relative vertical move from an unknown position");
        y_ = p.relative ? y_ + p.value : p.value;
        yKnown_ = yKnown_ || !p.relative;
    }
}

// A and B only store the size, which stays in force for later rectangles until it is changed or
// reset; P draws at the cursor and does not move it.
void Decoder::rectangleCommand(const Parameter& p) {
    if (p.letter != 'P' && (p.relative || p.value < 0)) return problem("a signed size " + p.text());
    if (p.letter == 'A') rectWidth_ = p.value;
    if (p.letter == 'B') rectHeight_ = p.value;
    if (p.letter != 'P') return;
    if (p.value != 0) return problem("a fill other than solid black: " + p.text());
    if (!positionKnown("a rectangle")) return;
    // The shift drops the quarter dots: 1203 gives dot 300.
    int x = static_cast<int>(x4_ >> 2);
    int y = static_cast<int>(y_);
    ++marksOnPage_;
    if (keepJob_)
        page_.rules.push_back({x, y, static_cast<int>(rectWidth_), static_cast<int>(rectHeight_)});
    if (options_.render)
        page_.bitmap.fill(x, y, static_cast<int>(rectWidth_), static_cast<int>(rectHeight_));
}

// D and E set the font ID and character code that later downloads and font controls refer to, so
// they have to come before them in the job.
void Decoder::fontCommand(const Parameter& p) {
    if (p.relative || p.value < 0) return problem("a signed value " + p.text());
    if (p.letter == 'D') {
        assignedId_ = static_cast<int>(p.value);
        if (keepJob_) job_.events.push_back("font " + std::to_string(assignedId_));
    } else if (p.letter == 'E') {
        charCode_ = static_cast<int>(p.value);
    } else if (p.value == 4 || p.value == 5) {
        Font* font = changedFont(assignedId_);
        if (font == nullptr)
            return problem("font control for font " + std::to_string(assignedId_) +
                           ", which is not loaded");
        // Decides whether the font outlives reset(), which unloads those that are not permanent.
        font->permanent = p.value == 5;
        if (font->permanent && keepJob_) job_.events.push_back("permanent " + std::to_string(font->id));
    } else {
        problem("unexpected font control " + p.text());
    }
}

// Takes the data that follows the command and moves pos_ past it. The result is a view into in_,
// so nothing is copied yet.
std::optional<std::string_view> Decoder::binaryData(const Parameter& p) {
    if (p.relative || p.value < 0) {
        problem("a signed data length " + p.text());
        return std::nullopt;
    }
    std::size_t length = static_cast<std::size_t>(p.value);
    // pos_ is never beyond the size here, so the subtraction cannot wrap, and a huge length is
    // caught without an overflowing sum.
    if (in_.size() - pos_ < length) {
        problem("the job ends inside the data of " + p.text());
        // Skips the rest: what is left is a piece of the data and would otherwise be read as
        // commands.
        pos_ = in_.size();
        return std::nullopt;
    }
    std::string_view data = in_.substr(pos_, length);
    pos_ += length;
    return data;
}

void Decoder::fontDescriptor(const Parameter& p) {
    std::optional<std::string_view> data = binaryData(p);
    if (!data) return;
    if (data->size() < 26)
        return problem("a font descriptor of " + std::to_string(data->size()) + " bytes");
    Font font;
    font.id = assignedId_;
    font.glyphs.reserve(256); // a font's codes, each once as a rule
    font.descriptor = parseFontDescriptor(*data);
    if (font.descriptor.format != 0)
        problem("font descriptor format " + std::to_string(font.descriptor.format));
    // The data may be longer than the size field says, but not shorter, and the field must cover
    // the 26 bytes that are parsed. The font is loaded in spite of these problems, so that its
    // characters can still be checked.
    if (font.descriptor.size < 26 || static_cast<std::size_t>(font.descriptor.size) > data->size())
        problem("font descriptor size field " + std::to_string(font.descriptor.size));
    // The size before the push_back is the index the new font gets.
    loaded_[font.id] = fonts_.size();
    fonts_.push_back(std::make_shared<Font>(std::move(font)));
    forgetPrimary();
    if (keepJob_) job_.events.push_back("descriptor " + std::to_string(assignedId_));
}

// Checks run in the order that makes the next one possible: the data, the font, the length of the
// descriptor, its fields, then the bitmap. A return drops the glyph; a problem without one is
// noted and the glyph kept.
void Decoder::characterData(const Parameter& p) {
    std::optional<std::string_view> data = binaryData(p);
    if (!data) return;
    const Font* font = loadedFont(assignedId_);
    if (font == nullptr)
        return problem("a character for font " + std::to_string(assignedId_) +
                       ", which has no descriptor");
    if (data->size() < 16)
        return problem("a character download of " + std::to_string(data->size()) + " bytes");
    Glyph glyph;
    glyph.code = charCode_;
    glyph.descriptor = parseCharDescriptor(*data);
    const CharDescriptor& d = glyph.descriptor;
    // Built only for a problem: most characters have none.
    auto which = [&] {
        return "character " + std::to_string(charCode_) + " of font " + std::to_string(font->id) +
               ": ";
    };
    if (d.format != 4 || d.continuation != 0 || d.size != 14 || d.charClass != 1)
        return problem(which() + "not an uncompressed bitmap in one piece");
    // 16 descriptor bytes and the bitmap: 3 bytes a row and 10 rows make 46. The check also
    // guarantees that Glyph::dot stays inside the bitmap.
    std::size_t expected = 16 + static_cast<std::size_t>(glyph.rowBytes()) * d.height;
    if (data->size() != expected)
        return problem(which() + std::to_string(data->size()) + " bytes, " +
                       std::to_string(expected) + " expected");
    if (d.orientation != font->descriptor.orientation)
        problem(which() + "orientation differs from the font's");
    // Font type 0 allows the codes 32 to 127, the other types 0 to 255.
    bool sevenBit = font->descriptor.fontType == 0;
    if (charCode_ < (sevenBit ? 32 : 0) || charCode_ > (sevenBit ? 127 : 255))
        problem(which() + "outside the font type's codes");
    glyph.bitmap.assign(data->begin() + 16, data->end());
    // A width of 20 in 3 bytes a row leaves 4 spare bits, so the mask is 0x0F on the last byte of
    // each row. With no spare bits the loop does not run.
    int spare = glyph.rowBytes() * 8 - d.width;
    for (int row = 0; row < d.height && spare > 0; ++row)
        if ((glyph.bitmap[static_cast<std::size_t>((row + 1) * glyph.rowBytes() - 1)] &
             ((1 << spare) - 1)) != 0)
            return problem(which() + "bits set beyond the width");
    // changedFont cannot return null, as the font was found above, but it may put a copy in the
    // shared font's place. The push_back may move the glyphs, so the looked-up pointers are
    // dropped next.
    changedFont(assignedId_)->glyphs.push_back(std::move(glyph));
    forgetPrimary();
}

void Decoder::selectFont(const Parameter& p) {
    // The ID is kept even when no such font is loaded: printable looks the font up by ID, so a
    // later download under this ID serves the selection.
    primaryId_ = static_cast<int>(p.value);
    forgetPrimary();
    if (keepJob_) job_.events.push_back("select " + std::to_string(primaryId_));
    if (p.relative || loadedFont(primaryId_) == nullptr)
        problem("selection of font " + std::to_string(p.value) + ", which is not loaded");
}

void Decoder::orientation(const Parameter& p) {
    if (p.relative || (p.value != 0 && p.value != 1))
        return problem("unexpected orientation " + p.text());
    if (pageHasMarks()) problem("the orientation changes on a page with marks");
    landscape_ = p.value == 1;
    page_.landscape = landscape_;
    // The stored coordinates no longer count after the axes turn; both have to be set again before
    // the next mark.
    xKnown_ = yKnown_ = false;
    if (keepJob_) job_.events.push_back("orientation " + std::to_string(p.value));
}

// The sides (0 one, 1 long edge, 2 short edge) and the copies (1 to 999)
// of the job, asked before its first page.
void Decoder::jobSetting(const Parameter& p) {
    bool sides = p.letter == 'S';
    // The sides need no lower bound, since a value written without a sign cannot be negative.
    bool valid = !p.relative && (sides ? p.value <= 2 : p.value >= 1 && p.value <= 999);
    if (!valid) return problem("unexpected job setting " + p.text());
    if (pageHasMarks()) problem("a job setting on a page with marks");
    job_.events.push_back((sides ? "sides " : "copies ") + std::to_string(p.value));
}

void Decoder::pageSize(const Parameter& p) {
    if (p.relative || p.value < 0) return problem("a signed page size " + p.text());
    if (pageHasMarks()) problem("the page size changes on a page with marks");
    xKnown_ = yKnown_ = false;
    if (keepJob_) job_.events.push_back("page size " + std::to_string(p.value));
}

bool Decoder::positionKnown(const char* what) {
    if (xKnown_ && yKnown_) return true;
    problem(std::string(what) + " at a position not set since the last reset or page end");
    return false;
}

// Records one glyph at the cursor and moves on by its width. Without a font, a glyph for the code
// or a known position it reports a problem and the cursor stays.
void Decoder::printable(int c) {
    // Builds the table on the first character after a change. Its entries point into the font's
    // glyph list, so whatever alters a font, the selection or the loaded IDs must call
    // forgetPrimary.
    if (!primaryKnown_) {
        primaryFont_ = loadedFont(primaryId_);
        glyphByCode_.fill(nullptr);
        // The last definition of a code counts, as in Font::glyph.
        if (primaryFont_ != nullptr)
            for (const Glyph& g : primaryFont_->glyphs)
                if (g.code >= 0 && g.code < static_cast<int>(glyphByCode_.size()))
                    glyphByCode_[static_cast<std::size_t>(g.code)] = &g;
        primaryKnown_ = true;
    }
    const Font* font = primaryFont_;
    if (font == nullptr) return problem("printable byte " + std::to_string(c) + " without a font");
    const Glyph* glyph = glyphByCode_[static_cast<std::size_t>(c)];
    if (glyph == nullptr)
        return problem("code " + std::to_string(c) + " is not in font " + std::to_string(font->id));
    // Noted only: the glyph is still recorded and drawn, by its own orientation.
    if ((glyph->descriptor.orientation == 1) != landscape_)
        problem("code " + std::to_string(c) + " of font " + std::to_string(font->id) +
                " does not match the page orientation");
    if (!positionKnown("a glyph")) return;
    int x = static_cast<int>(x4_ >> 2);
    int y = static_cast<int>(y_);
    ++marksOnPage_;
    if (keepJob_) page_.glyphs.push_back({font->id, c, programCode(font->id, c), x, y});
    if (options_.render) drawGlyph(*glyph, x, y);
    // Spacing 0 uses the font's pitch for every glyph, otherwise the glyph's own deltaX counts.
    // With a pitch of 50, glyphs from dot 100 on stand at 100, 112 and 125: the half dot is
    // carried along, not lost.
    x4_ += font->descriptor.spacing == 0 ? font->descriptor.pitch : glyph->descriptor.deltaX;
}

void Decoder::drawGlyph(const Glyph& glyph, int x, int y) {
    const CharDescriptor& d = glyph.descriptor;
    for (int row = 0; row < d.height; ++row) {
        for (int col = 0; col < d.width; ++col) {
            if (!glyph.dot(row, col)) continue;
            // A bitmap of orientation 1 is turned while it is drawn: row 0 lands at x + topOffset
            // and later rows further left.
            if (d.orientation == 1) {
                // Stored a quarter turn counter-clockwise: bitmap rows run
                // against the logical x axis, columns along the logical y.
                page_.bitmap.set(x + d.topOffset - row, y + d.leftOffset + col);
            } else {
                // topOffset counts upwards from the baseline: with y 100 and topOffset 30 the
                // first row is drawn at 70.
                page_.bitmap.set(x + d.leftOffset + col, y - d.topOffset + row);
            }
        }
    }
}

// Closes the current page and starts an empty one in the same orientation. When only problems are
// kept the page is dropped, but the count and the cursor are reset all the same.
void Decoder::finishPage(PageEnd how) {
    page_.endedBy = how;
    if (keepJob_) job_.pages.push_back(std::move(page_));
    marksOnPage_ = 0;
    page_ = Page{};
    page_.landscape = landscape_;
    // Where the printer's cursor stands on a new page is its own business.
    xKnown_ = yKnown_ = false;
}

void Decoder::reset() {
    // Has to come first: the lines below clear the orientation, which would otherwise change on
    // the page still being closed.
    if (pageHasMarks()) finishPage(PageEnd::Reset);
    // Only the ID entries go. The fonts themselves stay in fonts_, so the indices of the remaining
    // entries hold and the finished job still lists every download.
    std::erase_if(loaded_, [&](const auto& entry) { return !fonts_[entry.second]->permanent; });
    assignedId_ = charCode_ = primaryId_ = 0;
    forgetPrimary();
    landscape_ = false;
    page_.landscape = false;
    x4_ = y_ = 0;
    xKnown_ = yKnown_ = false;
    rectWidth_ = rectHeight_ = 0;
    if (keepJob_) job_.events.push_back("reset");
}

const Font* Decoder::loadedFont(int id) const {
    auto found = loaded_.find(id);
    return found == loaded_.end() ? nullptr : fonts_[found->second].get();
}

// Call this before any write to a font, and use the pointer it returns: one taken from loadedFont
// earlier may still point to the shared original. Null when the ID is not loaded.
Font* Decoder::changedFont(int id) {
    auto found = loaded_.find(id);
    if (found == loaded_.end()) return nullptr;
    std::shared_ptr<Font>& font = fonts_[found->second];
    // Another decoder, such as the kept front, holds this font too; writing to it would change
    // every later job decoded from that front.
    if (font.use_count() > 1) {
        font = std::make_shared<Font>(*font);
        forgetPrimary(); // its pointers may be into the shared font
    }
    return font.get();
}

} // namespace detail

using detail::Decoder;

bool Glyph::dot(int row, int column) const {
    if (row < 0 || row >= descriptor.height || column < 0 || column >= descriptor.width)
        return false;
    // The leftmost dot is the highest bit: column 10 is in the row's second byte, under the mask
    // 0x20.
    uint8_t byte = bitmap[static_cast<std::size_t>(row * rowBytes() + column / 8)];
    return (byte & (0x80 >> (column % 8))) != 0;
}

std::string Glyph::drawing() const {
    std::string text;
    for (int row = 0; row < descriptor.height; ++row) {
        for (int col = 0; col < descriptor.width; ++col)
            text.push_back(dot(row, col) ? '#' : '.');
        text.push_back('\n');
    }
    return text;
}

// Searches from the back, so the last download of a code wins over earlier ones. The pointer is
// good only until the glyph list changes.
const Glyph* Font::glyph(int code) const {
    auto found = std::find_if(glyphs.rbegin(), glyphs.rend(),
                              [code](const Glyph& g) { return g.code == code; });
    return found == glyphs.rend() ? nullptr : &*found;
}

// Gives the glyph that drawn upright blackens the same dots as drawGlyph does for the landscape
// one. Bitmap rows become columns in reverse order, and columns become rows. The code and deltaX
// are carried over unchanged.
Glyph turnUpright(const Glyph& landscape) {
    const CharDescriptor& l = landscape.descriptor;
    Glyph upright = landscape;
    CharDescriptor& u = upright.descriptor;
    u.orientation = 0;
    u.width = l.height;
    u.height = l.width;
    // The last landscape row is the leftmost column: with height 10 and topOffset 7, row 9 lands
    // at x - 2, and the new leftOffset is 7 - 9 = -2.
    u.leftOffset = l.topOffset - (l.height - 1);
    u.topOffset = -l.leftOffset;
    // Sized only now, after the new width and height are set, and cleared because the loop below
    // only sets bits.
    upright.bitmap.assign(static_cast<std::size_t>(upright.rowBytes()) * u.height, 0);
    for (int row = 0; row < u.height; ++row)
        for (int col = 0; col < u.width; ++col)
            if (landscape.dot(l.height - 1 - col, row))
                upright.bitmap[static_cast<std::size_t>(row * upright.rowBytes() + col / 8)] |=
                    static_cast<uint8_t>(0x80 >> (col % 8));
    return upright;
}

// Maps a font's printable code to the character code it stands for, or -1 when there is none. Font
// 149 carries on at 128 (33 + 95) and ends at 221.
int programCode(int fontId, int fontCode) {
    if (fontCode < 33 || fontCode > 126) return -1;
    switch (fontId) {
    case 147:
    case 148:
        return fontCode;
    case 149:
        return fontCode + 95;
    case 150:
        // Font 150 holds two ranges: 33 to 65 give 222 to 254, 66 to 96 give 1 to 31, and the
        // codes above have no character.
        return fontCode <= 65 ? fontCode + 189 : fontCode <= 96 ? fontCode - 65 : -1;
    default:
        return -1;
    }
}

// Collects the glyphs whose y is exactly this one, in order from left to right whatever order they
// were drawn in. The stable sort leaves glyphs at the same x in drawing order. No blanks are put
// in for gaps.
std::string Page::textOnBaseline(int y) const {
    std::vector<GlyphMark> line;
    for (const GlyphMark& g : glyphs)
        if (g.y == y) line.push_back(g);
    std::stable_sort(line.begin(), line.end(),
                     [](const GlyphMark& a, const GlyphMark& b) { return a.x < b.x; });
    std::string text;
    for (const GlyphMark& g : line)
        text.push_back(static_cast<char>(g.character));
    return text;
}

// The fonts are in download order, so searching from the back finds the latest one with this ID.
const Font* PclJob::font(int id) const {
    for (auto it = fonts.rbegin(); it != fonts.rend(); ++it)
        if (it->id == id) return &*it;
    return nullptr;
}

PclJob decodePcl(std::string_view bytes, DecodeOptions options) {
    return Decoder(bytes, options).run();
}

PclPrefixDecoder::PclPrefixDecoder(std::string_view bytes, std::size_t end, DecodeOptions options)
    : options_(options) {
    // state_ stays null when the decoding did not stop exactly at end, because a command crossed
    // it or the bytes were too short; decode and problems then decode each job whole.
    auto state = std::make_unique<Decoder>(bytes, options);
    // A command that ran past end read bytes that are not the prefix's.
    if (state->decodeUntil(end) != end) return;
    prefix_ = bytes.substr(0, end);
    state_ = std::move(state);
}

PclPrefixDecoder::~PclPrefixDecoder() = default;

PclJob PclPrefixDecoder::decode(std::string_view bytes) const {
    if (state_ == nullptr || !bytes.starts_with(prefix_)) return decodePcl(bytes, options_);
    // The kept state is copied and never changed, so it serves any number of jobs. The copy still
    // views the old bytes, so continueIn has to come before any decoding.
    Decoder decoder = *state_;
    decoder.continueIn(bytes);
    decoder.decodeUntil(bytes.size());
    return decoder.finish();
}

std::vector<std::string> PclPrefixDecoder::problems(std::string_view bytes) const {
    if (state_ == nullptr || !bytes.starts_with(prefix_)) {
        Decoder whole(bytes, options_);
        // Set before the first byte is decoded, so no pages or bitmaps are built for a caller who
        // wants only the messages.
        whole.keepOnlyProblems();
        whole.decodeUntil(bytes.size());
        return whole.takeProblems();
    }
    // The copy brings along the problems found in the front, so the list covers the whole job.
    // finish is not needed, as closing the last page adds no problem.
    Decoder decoder = *state_;
    decoder.continueIn(bytes);
    decoder.keepOnlyProblems();
    decoder.decodeUntil(bytes.size());
    return decoder.takeProblems();
}

} // namespace pcltest
