#pragma once

#include <QSize>
#include <string>

class QMainWindow;
class QMenuBar;
class QToolBar;

// What makes the window a desktop program beside the commands themselves.

// Alt-key letters for the menus and their items, looked up by the items'
// object names; a name that is not there is passed over.
void ApplyMenuMnemonics(QMenuBar* menus);

// Tool buttons with a picture and their text beside it, and separators
// between the groups (files, edits, scoring, viewing, help).
void DecorateToolBar(QToolBar* bar);

// Starts the window on most of the screen's available area (the wanted
// client size grown to nine tenths of it, never more than the area less the
// window's frame), centred on that area. Once the window shows and its
// frame is known, a frame reaching past the area is brought inside it, as
// far as the window's layout lets it shrink.
void PlaceOnScreen(QMainWindow* window, QSize wanted);

// The window's place as text for the settings: "x,y,width,height" of its
// client area when not maximized, followed by ",maximized" when it is.
std::string GeometryText(const QMainWindow& window);
// Puts the window where the text says, when that lies on the available area
// of a screen present now; false (the window left where it is) otherwise.
bool RestoreGeometry(QMainWindow* window, const std::string& text);
