#pragma once
// The small icon of a program, as the lists of program profiles show it. On the product's own
// system this is the icon resource of the program file (or the one associated with its kind of
// file) at the system's small-icon size; here a program file has no icon resource, so a path that
// is an image file Qt reads (PNG, ICO, ...) serves as its own icon.
//
// This lives in a small Qt Gui target of its own (velmora_platform_gui): the rest of platform/
// stays free of Qt.

#include <QImage>
#include <QSize>

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

class ProgramIconSource {
public:
    virtual ~ProgramIconSource() = default;

    // The system's small-icon size.
    virtual QSize smallIconSize() const = 0;
    // A stamp that changes whenever the file at `path` is rewritten (its modification time in
    // nanoseconds); nullopt when the path names no regular file. Never opens the file.
    virtual std::optional<std::int64_t> fileStamp(const std::string& path) const = 0;
    // The icon of the program at `path`, `size` large; a null image when it has none.
    virtual QImage loadIcon(const std::string& path, QSize size) = 0;
};

// Small icons are 16 x 16. An icon is read only from an absolute path of a regular file whose
// content is an image format Qt reads; from a file of several images (an ICO) the smallest one at
// least `size` large is taken, else the largest. The image is scaled to `size` and comes as
// 32-bit ARGB.
class PosixProgramIconSource final : public ProgramIconSource {
public:
    static constexpr int kSmallIconSize = 16;

    QSize smallIconSize() const override;
    std::optional<std::int64_t> fileStamp(const std::string& path) const override;
    QImage loadIcon(const std::string& path, QSize size) override;
};

} // namespace platform
