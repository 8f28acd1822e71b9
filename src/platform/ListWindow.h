#pragma once
// A resizable tool window owned by the main window (so that it always lies
// in front of it, whatever the main window's placement), holding one report-style
// list whose cells are asked for as they are shown (a virtual list: a long
// table costs nothing until it scrolls into view), a line of hints below
// it, and a text shown while the list has no rows.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/Geometry.h"

namespace platform {

class MenuItem;
class NativeWindow;

class ListWindowEvents {
public:
    virtual ~ListWindowEvents() = default;
    virtual std::string cellText(size_t row, size_t column) = 0;  // UTF-8
    virtual void onSelectionChanged(const std::vector<size_t>& rows) = 0;  // ascending
    virtual void onDeleteKey() = 0;
    virtual void onSelectAll() = 0;  // Ctrl+A
    virtual void onCellDoubleClick(size_t row, size_t column) = 0;
    virtual void onPlacementChanged(const Rect& outer) = 0;  // moved or resized by the user
    virtual bool isRowMarked(size_t row) = 0;  // shown set apart (bold)
};

class ListWindow {
public:
    virtual ~ListWindow() = default;
    virtual void setColumns(const std::vector<std::string>& headers) = 0;
    // The rows are asked for again: call after any change of the table.
    virtual void setRowCount(size_t rows) = 0;
    virtual void setSelection(const std::vector<size_t>& rows) = 0;
    virtual void setEmptyText(const std::string& text) = 0;
    virtual void setHints(const std::string& text) = 0;
    // Opened by a right click on the list; the menu outlives the window.
    virtual void setContextMenu(MenuItem* menu) = 0;
    virtual void setCaption(const std::string& caption) = 0;
    // Shown in front of every other window, without taking the focus from
    // the owner.
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool visible() const = 0;
    // Shown, and no other window covers any part of it.
    virtual bool inFront() const = 0;
    virtual Rect bounds() const = 0;  // outer, screen coordinates
    virtual void setBounds(const Rect& outer) = 0;
    // The screen position of a cell's top-left corner.
    virtual Point cellScreenPosition(size_t row, size_t column) const = 0;
};

// Hidden until show(); events arrive until it is destroyed. Its size, its
// columns and its fonts follow the display scale.
std::unique_ptr<ListWindow> createListWindow(NativeWindow& owner, const std::string& caption, ListWindowEvents& events);

}  // namespace platform
