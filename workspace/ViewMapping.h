#pragma once

// The field-of-view display shows the picture (W x H pixels, row 0 at the
// top) scaled into a destination rectangle of the control: the whole
// control area it fits with its proportions kept, or under zoom a larger
// rectangle that may reach past the control's edges. A control point maps
// to the picture pixel it shows; picture rows count from the top, image
// rows (as the raster stores them) from the bottom: image row = H - 1 - py.
struct DisplayRect {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

struct PicturePoint {
  int x = 0, y = 0;
  bool operator==(const PicturePoint&) const = default;
};

// px = floor(W / dest width x (X - dest.left)), likewise for py, computed
// exactly. Points left of or above dest give negative coordinates, points
// past it W or H and more.
PicturePoint ControlToPicture(int x, int y, int pictureWidth, int pictureHeight,
                              const DisplayRect& dest);

// Where the top-left corner of a picture pixel lies in the control.
double PictureToControlX(double px, int pictureWidth, const DisplayRect& dest);
double PictureToControlY(double py, int pictureHeight, const DisplayRect& dest);

bool InPicture(const PicturePoint& p, int pictureWidth, int pictureHeight);

// The rectangle the picture fills in a control of the given size, centred,
// with its proportions kept (the view without zoom).
DisplayRect FitPicture(int pictureWidth, int pictureHeight, int controlWidth, int controlHeight);

// A destination rectangle before it is rounded to whole control pixels.
// Zooms are reckoned on it, so that the rounding of one notch does not add
// to the next one's.
struct ExactRect {
  double left = 0, top = 0, width = 0, height = 0;
  static ExactRect Of(const DisplayRect& r);
  DisplayRect Rounded() const;
};

// The destination rectangle after zooming `dest` by `factor` about the
// control point (x, y), so the picture point under it stays under it.
ExactRect ZoomAbout(const ExactRect& dest, double factor, int x, int y);
DisplayRect ZoomAbout(const DisplayRect& dest, double factor, int x, int y);

// Where a pan of the picture from `from` to `to` leaves it: moved as little
// as possible so that the picture covers the control along each axis where
// it is larger than the control, and lies wholly inside it along each axis
// where it is not (panning never leaves an empty band beside a picture that
// could fill it), but never further out of view than it was. A zoom about a point
// near the edge of a picture narrower than the control may leave a band
// beside it (the point stays under the pointer); a pan then moves it back
// into view, without a jump.
DisplayRect PanWithin(const DisplayRect& from, const DisplayRect& to, int controlWidth,
                      int controlHeight);
