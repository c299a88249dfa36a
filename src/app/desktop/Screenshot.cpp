/*
 * Copies the renderer's current target into a byte buffer and encodes such a buffer as a PNG on
 * disk. The two steps share no state: the caller carries the pixels from one to the other with the
 * same width and height.
 */
#include "app/desktop/Screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <stb_image_write.h>

#include "engine/Log.h"

std::vector<std::uint8_t> Screenshot::ReadPixels(SDL_Renderer* renderer, int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    if (rgba.empty() ||
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0) {
        engine::Log::Errorf("Screenshot: cannot read the frame back: {}", SDL_GetError());
        return {};
    }
    return rgba;
}

bool Screenshot::WritePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int width,
                          int height) {
    // A width of 0 with an empty buffer would pass the size test (0 == 0), so the width is checked
    // too.
    if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 || width <= 0) {
        engine::Log::Errorf("Screenshot: no picture to write to {}", file.string());
        return false;
    }
    // The file is opened here rather than by stb, which keeps the reason of
    // a failure to itself.
    errno = 0;
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        engine::Log::Errorf("Screenshot: cannot write {}: {}", file.string(), std::strerror(errno));
        return false;
    }
    // The callback returns nothing, so a short write stays unnoticed here; the stream's error flag
    // keeps it for ferror below.
    auto append = [](void* context, void* data, int size) {
        std::fwrite(data, 1, static_cast<std::size_t>(size), static_cast<std::FILE*>(context));
    };
    const bool encoded = stbi_write_png_to_func(append, out, width, height, 4, rgba.data(), width * 4) != 0;
    const bool written = !std::ferror(out);
    // Saved before fclose, which may overwrite errno. fclose also flushes buffered bytes, so a
    // full disk may show only there.
    const int writeErrno = errno;
    const bool closed = std::fclose(out) == 0;
    if (!encoded || !written || !closed) {
        engine::Log::Errorf("Screenshot: cannot write {}: {}", file.string(),
                            !encoded ? "the picture could not be encoded" : std::strerror(written ? errno : writeErrno));
        return false;
    }
    return true;
}
