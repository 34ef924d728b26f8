#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace lantern {

// Text resources by path ("Languages/en" is resources/Languages/en.txt of the project), read as
// UTF-8 bytes. The project installs its loader, which refuses paths that would leave the
// resources folder; tests add texts directly. A missing resource is nullopt.
class Resources {
public:
    using Loader = std::function<std::optional<std::string>(std::string_view path)>;
    void setLoader(Loader loader) { loader_ = std::move(loader); }
    // A text for `path` that wins over the loader (tests, tools).
    void add(std::string path, std::string text) { added_[std::move(path)] = std::move(text); }

    std::optional<std::string> load(std::string_view path) const;

private:
    Loader loader_;
    std::map<std::string, std::string, std::less<>> added_;
};

} // namespace lantern
