#include "ViewMapping.h"

#include <algorithm>
#include <cmath>

namespace {

// floor(extent / span x (at - start)) in exact integer arithmetic: a
// floating quotient can land a hair below a whole number and pick the
// pixel before.
int MapAxis(int at, int extent, int start, int span) {
  if (span <= 0) return -1;
  const long long scaled = static_cast<long long>(at - start) * extent;
  const long long q = scaled / span;
  return static_cast<int>(scaled % span < 0 ? q - 1 : q);
}

}  // namespace

PicturePoint ControlToPicture(int x, int y, int pictureWidth, int pictureHeight,
                              const DisplayRect& dest) {
  return {MapAxis(x, pictureWidth, dest.left, dest.Width()),
          MapAxis(y, pictureHeight, dest.top, dest.Height())};
}

double PictureToControlX(double px, int pictureWidth, const DisplayRect& dest) {
  return pictureWidth <= 0 ? dest.left : dest.left + px * dest.Width() / pictureWidth;
}

double PictureToControlY(double py, int pictureHeight, const DisplayRect& dest) {
  return pictureHeight <= 0 ? dest.top : dest.top + py * dest.Height() / pictureHeight;
}

bool InPicture(const PicturePoint& p, int pictureWidth, int pictureHeight) {
  return p.x >= 0 && p.y >= 0 && p.x < pictureWidth && p.y < pictureHeight;
}

DisplayRect FitPicture(int pictureWidth, int pictureHeight, int controlWidth, int controlHeight) {
  if (pictureWidth <= 0 || pictureHeight <= 0 || controlWidth <= 0 || controlHeight <= 0)
    return {};
  // The larger of the two scales that fit decides; computed in integers so
  // the rectangle never exceeds the control.
  int width = controlWidth;
  int height = static_cast<int>(static_cast<long long>(pictureHeight) * controlWidth / pictureWidth);
  if (height > controlHeight) {
    height = controlHeight;
    width = static_cast<int>(static_cast<long long>(pictureWidth) * controlHeight / pictureHeight);
  }
  width = std::max(width, 1);
  height = std::max(height, 1);
  const int left = (controlWidth - width) / 2, top = (controlHeight - height) / 2;
  return {left, top, left + width, top + height};
}

ExactRect ExactRect::Of(const DisplayRect& r) {
  return {double(r.left), double(r.top), double(r.Width()), double(r.Height())};
}

DisplayRect ExactRect::Rounded() const {
  const int l = static_cast<int>(std::lround(left)), t = static_cast<int>(std::lround(top));
  const int r = static_cast<int>(std::lround(left + width));
  const int b = static_cast<int>(std::lround(top + height));
  return {l, t, std::max(r, l + 1), std::max(b, t + 1)};
}

ExactRect ZoomAbout(const ExactRect& dest, double factor, int x, int y) {
  // The share of the picture left of and above the point stays the same.
  const double fx = dest.width > 0 ? (x - dest.left) / dest.width : 0.0;
  const double fy = dest.height > 0 ? (y - dest.top) / dest.height : 0.0;
  const double width = dest.width * factor, height = dest.height * factor;
  return {x - fx * width, y - fy * height, width, height};
}

DisplayRect ZoomAbout(const DisplayRect& dest, double factor, int x, int y) {
  return ZoomAbout(ExactRect::Of(dest), factor, x, y).Rounded();
}

namespace {

// The start of the picture along one axis: between 0 and control - extent
// (whichever of the two is smaller), or as near there as it gets from
// `was` when that lies outside.
int KeptStart(int at, int extent, int control, int was) {
  const int room = control - extent;
  return std::clamp(at, std::min({0, room, was}), std::max({0, room, was}));
}

}  // namespace

DisplayRect PanWithin(const DisplayRect& from, const DisplayRect& to, int controlWidth,
                      int controlHeight) {
  const int left = KeptStart(to.left, to.Width(), controlWidth, from.left);
  const int top = KeptStart(to.top, to.Height(), controlHeight, from.top);
  return {left, top, left + to.Width(), top + to.Height()};
}
