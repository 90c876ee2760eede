#pragma once

// A frame too slow to draw within one paint (the stock's full-resolution lists on a large
// grid under software GL), drawn into an offscreen image a slice of its parts per paint and
// copied into the widget's framebuffer once its last part is drawn. Meanwhile the widget
// keeps a quick stand-in picture of the same view, so the UI thread gets back to input
// between slices. A change of what the frame shows (its key) starts it again. The parts
// drawn in order into one buffer give the pixels of the frame drawn in one go: the image
// has the widget framebuffer's format, and the parts keep the depth and state they leave.
//
// Thread ownership: UI thread; GL only in Paint (paintGL, between BeginGL and EndGL) and in
// Release, with the context current.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

class QOpenGLFramebufferObject;

namespace cuttinggl {

// Everything the frame's picture depends on.
struct SlicedFrameKey {
    std::array<float, 16> modelView{};
    int width = 0;
    int height = 0;
    std::uint64_t sceneVersion = 0;

    bool operator==(const SlicedFrameKey&) const = default;
};

class CSlicedFrame {
public:
    // Draws parts [first, last) of the frame into the bound framebuffer.
    using DrawParts = std::function<void(int first, int last)>;

    CSlicedFrame();
    CSlicedFrame(const CSlicedFrame&) = delete;
    CSlicedFrame& operator=(const CSlicedFrame&) = delete;
    ~CSlicedFrame();  // the image dies with its context; Release frees it before

    // How long one paint goes on drawing parts, the last part's finish included as far as
    // the earlier slices let it be foreseen; every paint draws at least one part.
    void SetSliceBudget(std::chrono::milliseconds budget) { m_budget = budget; }

    // The widget's framebuffer now holds the stand-in for key (drawn by the caller).
    void StandInShown(const SlicedFrameKey& key);
    // Whether it holds the stand-in for key, so that a paint need not draw it again.
    bool HoldsStandIn(const SlicedFrameKey& key) const
    {
        return m_started && m_standInShown && !m_complete && key == m_key;
    }
    // Makes the image ahead of the first slice (a paint with time to spare), context
    // current; false when it cannot be had.
    bool PrepareImage(int pixelWidth, int pixelHeight, int samples);
    bool HasImage(int pixelWidth, int pixelHeight, int samples) const;
    // Something else was drawn into the widget's framebuffer: the next Paint draws the
    // stand-in before any slice.
    void TargetChanged() { m_standInShown = false; }

    // In paintGL between BeginGL and EndGL, with target (the widget's framebuffer, of
    // pixelWidth x pixelHeight) bound. For a key other than the last one the frame starts
    // again. A paint draws the stand-in when the target does not hold it, else the next
    // slice of the parts into the image; the whole image is copied into target after its
    // last part; a paint that had to make the image draws no part. True when target shows
    // the whole frame.
    bool Paint(unsigned target, int pixelWidth, int pixelHeight, int samples, const SlicedFrameKey& key, int parts,
               const std::function<void()>& standIn, const DrawParts& drawParts);
    // Parts of the current frame drawn so far, and the paints that drew them.
    int PartsDrawn() const { return m_next; }
    int Slices() const { return m_slices; }
    // Frees the image, context current.
    void Release();

private:
    bool EnsureImage(int pixelWidth, int pixelHeight, int samples);
    void Restart(const SlicedFrameKey& key);
    void Show(unsigned target, int pixelWidth, int pixelHeight) const;

    std::chrono::milliseconds m_budget;
    std::unique_ptr<QOpenGLFramebufferObject> m_image;
    SlicedFrameKey m_key;
    bool m_started = false;
    bool m_standInShown = false;
    bool m_complete = false;
    int m_next = 0;
    int m_slices = 0;
    // The time to a slice's finish over the time its parts took to issue: software GL
    // rasterises at the finish, a GPU all of it.
    double m_finishFactor = 1.0;
    bool m_finishKnown = false;
};

}  // namespace cuttinggl
