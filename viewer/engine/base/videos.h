// Videos: a sequence of equally sized frames shown at a fixed number of
// frames per second, loaded from numbered image files ("frame@counter(4).png")
// or, for movie formats, through an outside decoder program (ffmpeg, else
// avconv, on the search path) that first writes the frames as PNG files
// into the process's private temporary folder.
#pragma once

#include "viewer/engine/base/images.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TVideo {
public:
    // At most this many frames are loaded, and the decoder is asked for at most as many.
    static constexpr std::int32_t MaxFrames = 1500;

    TVideo() = default;
    ~TVideo() { Close(); }
    TVideo(const TVideo&) = delete;
    TVideo& operator=(const TVideo&) = delete;

    // Frees the frames; Loaded becomes false.
    void Close();
    // Close, then load by the URL's MIME type. The resize arguments go to
    // every frame's image load (0 keeps a side). A failure leaves the frames
    // loaded so far and Loaded false.
    void LoadFromFile(const std::string& url, std::uint32_t resizeToX = 0, std::uint32_t resizeToY = 0,
                      TResizeInterpolation interpolation = TResizeInterpolation::Bilinear);

    // The frame to show at the time: forward, or forward and backward by
    // turns (timeBackwards), looping or stopping at the end.
    static std::int32_t FrameIndexFromTime(double time, std::int32_t count, float framesPerSecond, bool timeLoop,
                                           bool timeBackwards);
    // The alpha kind of frame 0.
    TAlphaChannel AlphaChannel(std::uint8_t alphaTolerance, float wrongPixelsTolerance) const;

    std::int32_t Count() const { return static_cast<std::int32_t>(m_items.size()); }
    TZidariImage* Items(std::int32_t index) const { return m_items.at(static_cast<std::size_t>(index)).get(); }
    bool Loaded() const { return m_loaded; }
    // Of frame 0.
    std::uint32_t Width() const;
    std::uint32_t Height() const;
    // Seconds.
    double Duration() const { return Count() / static_cast<double>(FramesPerSecond); }

    bool TimeLoop = false;
    bool TimeBackwards = false;
    float FramesPerSecond = 25;

private:
    void LoadFromImages(const std::string& pattern, bool removeLoadedFiles, std::uint32_t resizeToX,
                        std::uint32_t resizeToY, TResizeInterpolation interpolation);
    void LoadFromDecoder(const std::string& url, std::uint32_t resizeToX, std::uint32_t resizeToY,
                         TResizeInterpolation interpolation);

    std::vector<std::unique_ptr<TZidariImage>> m_items;
    bool m_loaded = false;
};

// Whether the MIME type is a movie format that goes through the decoder.
bool IsMovieMimeType(const std::string& mimeType);

// Runs the program with the arguments (no shell), standard input from
// /dev/null, and waits for it to end. False when it could not be started.
bool RunProgramAndWait(const std::string& program, const std::vector<std::string>& arguments);
