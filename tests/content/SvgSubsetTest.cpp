// Keeps every picture under content/ inside the SVG subset that SDL_image's reader draws:
// anything outside it shows up grey, blank or not at all on the device, so it fails here instead.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#ifndef VZ_CONTENT_DIR
#error "VZ_CONTENT_DIR must name the content folder"
#endif

namespace vz {
namespace {

// The reader looks for the <svg> tag only in the first 4 KB of a file.
constexpr std::size_t kSvgTagWindow = 4096;

// The value arrives by copy, so it can be trimmed in place. The whole of what is left must match
// one alternative: none, #rgb, #rrggbb, rgb(...) with three numbers or percentages, or url(#id).
// So "#fff " passes once trimmed, while "red", the four-digit "#ffff" and an empty value are
// refused.
bool IsAllowedColour(std::string value) {
    // isspace is undefined for a negative char, which bytes of UTF-8 text can be, hence the cast.
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back())))
        value.pop_back();
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.front())))
        value.erase(0, 1);
    // Static, so the pattern is compiled once and not again for each colour in each picture.
    static const std::regex allowed(
        R"~(none|#[0-9a-fA-F]{3}|#[0-9a-fA-F]{6}|rgb\(\s*[0-9.]+%?\s*,\s*[0-9.]+%?\s*,\s*[0-9.]+%?\s*\)|url\(#[^)]+\))~");
    return std::regex_match(value, allowed);
}

// Every way the document leaves the subset, one line each; empty when it stays inside.
std::vector<std::string> SvgSubsetProblems(const std::string& text) {
    std::vector<std::string> problems;

    // The checks run on plain text, not on a parsed tree, so they match wherever the text occurs
    // in the file.
    const std::size_t tag = text.find("<svg");
    if (tag == std::string::npos) {
        problems.push_back("no <svg> tag");
        // Without a tag there is no offset for the checks below to start from, so this problem is
        // reported alone.
        return problems;
    }
    if (tag >= kSvgTagWindow) problems.push_back("<svg> tag starts after the first 4096 bytes");
    // Searching from tag + 4 steps over the "<svg" already found; from tag itself the first one
    // would count as nested.
    if (text.find("<svg", tag + 4) != std::string::npos) problems.push_back("nested <svg>");

    // Width and height must stand in the opening tag itself. Cutting the text at the first '>'
    // keeps the width of a <rect> further down from standing in for a missing one. With no '>' at
    // all, the rest of the file is searched.
    const std::size_t tagEnd = text.find('>', tag);
    const std::string svgTag =
        text.substr(tag, tagEnd == std::string::npos ? std::string::npos : tagEnd - tag);
    // The leading \s keeps stroke-width="2" from passing as a width. "10", "10.5" and "10px"
    // match; "100%" does not.
    static const std::regex width(R"~(\swidth\s*=\s*"[0-9.]+(px)?")~");
    static const std::regex height(R"~(\sheight\s*=\s*"[0-9.]+(px)?")~");
    if (!std::regex_search(svgTag, width)) problems.push_back("<svg> has no numeric width");
    if (!std::regex_search(svgTag, height)) problems.push_back("<svg> has no numeric height");

    // The character after the name must end it, so "text" cannot match the start of <textPath>,
    // which is then tried as its own alternative. A closing tag has '/' right after '<' and does
    // not match, so an element is reported once.
    static const std::regex element(
        R"~(<\s*(text|tspan|textPath|filter|clipPath|mask|pattern|image|use|foreignObject)[\s/>])~");
    for (std::sregex_iterator it(text.begin(), text.end(), element), end; it != end; ++it)
        problems.push_back("unsupported element <" + (*it)[1].str() + ">");

    // These are the attributes by which a shape refers to a clip, mask or filter. They are
    // reported apart from the elements, so a reference is caught even where its definition is
    // absent.
    static const std::regex reference(R"~(\s(clip-path|mask|filter)\s*=)~");
    for (std::sregex_iterator it(text.begin(), text.end(), reference), end; it != end; ++it)
        problems.push_back("unsupported attribute " + (*it)[1].str());

    if (text.find("rgba(") != std::string::npos) problems.push_back("rgba() colour");
    if (text.find("hsl(") != std::string::npos) problems.push_back("hsl() colour");

    // Paint as attributes (fill="...") and inside style text (fill: ...;).
    static const std::regex paintAttribute(R"~(\s(fill|stroke|stop-color)\s*=\s*"([^"]*)")~");
    // The value runs up to the next ';', '}' or '"'. In style="stroke: pink" the quote leads in,
    // group 1 is "stroke" and group 2 is "pink". In "stroke-width: 2" no colon follows "stroke",
    // so widths are not taken for colours.
    static const std::regex paintStyle(
        R"~((?:^|[;{"\s])(fill|stroke|stop-color)\s*:\s*([^;}"]+))~");
    // Both patterns put the property in group 1 and the value in group 2, which lets one loop
    // serve them; a new pattern here must keep that order.
    for (const auto* pattern : {&paintAttribute, &paintStyle}) {
        for (std::sregex_iterator it(text.begin(), text.end(), *pattern), end; it != end; ++it) {
            if (!IsAllowedColour((*it)[2].str()))
                problems.push_back("colour \"" + (*it)[2].str() + "\" in " + (*it)[1].str());
        }
    }
    return problems;
}

// Binary mode keeps offsets equal to the bytes on disk, which the 4096-byte check counts in. A
// file that cannot be opened reads as empty and is then reported as having no <svg> tag.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SvgSubset, EveryPictureUnderContentStaysInsideTheSubset) {
    const std::filesystem::path root = VZ_CONTENT_DIR;
    // Stops here because the directory iterator below throws on a folder that does not exist.
    ASSERT_TRUE(std::filesystem::is_directory(root)) << root;
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".svg") continue;
        ++pictures;
        for (const auto& problem : SvgSubsetProblems(ReadFile(entry.path())))
            ADD_FAILURE() << std::filesystem::relative(entry.path(), root).string() << ": "
                          << problem;
    }
    // With no pictures found the loop would pass without checking anything.
    EXPECT_GT(pictures, 0) << "no pictures under " << root;
}

// The checker itself: each sample breaks one rule and must be caught; the good one must pass.
TEST(SvgSubset, RejectsEachKindOfBadSample) {
    // An opening tag that breaks no rule, so a sample built on it fails only for what follows. The
    // two samples on missing sizes write their own tag, and "late svg tag" puts 5000 spaces in
    // front, past the 4096 limit.
    const std::string head =
        R"~(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)~";
    struct Case {
        const char* what;
        std::string svg;
    };
    const std::vector<Case> bad = {
        {"text", head + R"~(<text x="1" y="1">Hi</text></svg>)~"},
        {"filter", head + R"~(<filter id="f"/><path d="M0 0" fill="#fff"/></svg>)~"},
        {"clip path", head + R"~(<clipPath id="c"><path d="M0 0"/></clipPath></svg>)~"},
        {"mask", head + R"~(<mask id="m"/></svg>)~"},
        {"pattern", head + R"~(<pattern id="p"/></svg>)~"},
        {"image", head + R"~(<image href="a.png"/></svg>)~"},
        {"use", head + R"~(<use href="#a"/></svg>)~"},
        {"nested svg", head + R"~(<svg width="2" height="2"></svg></svg>)~"},
        {"rgba", head + R"~(<path d="M0 0" fill="rgba(1,2,3,0.5)"/></svg>)~"},
        {"colour name", head + R"~(<path d="M0 0" fill="red"/></svg>)~"},
        {"colour name in style", head + R"~(<path d="M0 0" style="stroke: pink"/></svg>)~"},
        {"late svg tag", std::string(5000, ' ') + head + "</svg>"},
        {"no width", R"~(<svg xmlns="http://www.w3.org/2000/svg" height="10"></svg>)~"},
        {"no height", R"~(<svg xmlns="http://www.w3.org/2000/svg" width="10"></svg>)~"},
    };
    for (const auto& c : bad)
        EXPECT_FALSE(SvgSubsetProblems(c.svg).empty()) << c.what << " was not caught";

    // Uses each colour form that must pass: six-digit hex, url(#g0), rgb() with spaces after the
    // commas, and none.
    const std::string good =
        head +
        R"~(<defs><linearGradient id="g0"><stop offset="0%" stop-color="#ffffff"/></linearGradient></defs>)~"
        R"~(<path d="M0 0 L5 5" fill="url(#g0)" stroke="rgb(10, 20, 30)" opacity="0.5"/>)~"
        R"~(<path d="M1 1" fill="none" stroke="#5b3a5e"/></svg>)~";
    // Comparing with an empty list, not testing empty(), makes a failure print the problems found.
    EXPECT_EQ(SvgSubsetProblems(good), std::vector<std::string>{});
}

}  // namespace
}  // namespace vz
