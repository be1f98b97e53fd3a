// The drawing surface of a window's client area. The playback thread draws on
// it under its lock; the window never reads the frame itself but holds shared,
// read-only ownership of its pixels, so what it shows outlives the frame. A
// draw does no per-pixel work: it swaps the shared pixels in and asks the
// window, thread-safely, to repaint; the window's paint handler takes the same
// lock and shows the surface 1:1 on device pixels.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/pure/PixelBuffer.h"

class TBitmap;

class TFormCanvas {
 public:
  struct Surface {
    int x = 0;
    int y = 0;
    std::shared_ptr<const platform::PixelBuffer> pixels;
  };

  // `request_repaint` asks the window, from any thread and without
  // blocking, to repaint; false when the request could not be made.
  explicit TFormCanvas(std::function<bool()> request_repaint);
  TFormCanvas(const TFormCanvas&) = delete;
  TFormCanvas& operator=(const TFormCanvas&) = delete;

  void Lock() { mutex_.lock(); }
  void Unlock() { mutex_.unlock(); }
  // Shows `Graphic` with its top-left corner at (X, Y); an image without pixels draws nothing.
  void Draw(int X, int Y, const TBitmap* Graphic);
  // The frames that the draws to come choose from: a window that keeps its
  // frames on the graphics card takes them there now, once, so that a draw
  // only chooses one. Elsewhere it does nothing.
  void Prepare(const std::vector<std::unique_ptr<TBitmap>>& Graphics);

  // The platform's side: what takes prepared frames to the graphics card.
  using Frames = std::vector<std::shared_ptr<const platform::PixelBuffer>>;
  void SetPreparer(std::function<void(Frames)> preparer) { preparer_ = std::move(preparer); }

  // The platform's side: a copy of what to paint (the shared pointer keeps
  // the pixels alive while they are painted), forgetting it when the window
  // hides, and the window's word that the repaint asked for has been scheduled.
  Surface CopySurface();
  void Clear();
  void RepaintDelivered() {
    repaint_pending_ = false;
    ++repaints_;
  }
  // Draws the platform has handed to the window so far, and the repaints it
  // delivered (one repaint shows whatever draw is current then).
  std::uint64_t DrawCount() const { return draws_.load(); }
  std::uint64_t RepaintCount() const { return repaints_.load(); }
  // Measuring seam: called on the drawing thread after every draw that showed pixels.
  void SetDrawObserver(std::function<void(const TBitmap*)> observer) {
    draw_observer_ = std::move(observer);
  }

 private:
  std::recursive_mutex mutex_;
  Surface surface_;
  std::function<bool()> request_repaint_;
  std::atomic<bool> repaint_pending_{false};
  std::atomic<std::uint64_t> draws_{0};
  std::atomic<std::uint64_t> repaints_{0};
  std::function<void(const TBitmap*)> draw_observer_;
  std::function<void(Frames)> preparer_;
};

// Holds a canvas's lock for a scope.
class TCanvasLock {
 public:
  explicit TCanvasLock(TFormCanvas& canvas) : canvas_(canvas) { canvas_.Lock(); }
  TCanvasLock(const TCanvasLock&) = delete;
  TCanvasLock& operator=(const TCanvasLock&) = delete;
  ~TCanvasLock() { canvas_.Unlock(); }

 private:
  TFormCanvas& canvas_;
};
