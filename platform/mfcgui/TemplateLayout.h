#pragma once
// The layout of a window built from a dialog template whose controls are
// sized to their content. Each control goes to its place in the template as
// long as its content fits there; a control that needs more room grows, and
// with it everything that shares its columns or rows:
//  - columns: the template's left edges divide the window into columns, and
//    a control spans the columns from its left edge up to its right edge.
//    When a control needs more width than its place (its least size: a
//    drop-down list's longest item in the list's frame, a check box's
//    caption, a static's longest word),
//    the last column it spans widens by what is missing, so the controls
//    beside it move right and the controls above and below it in the same
//    columns widen with it and stay aligned;
//  - rows: the template's top edges in the same way, for a control whose
//    height follows its width (a static that breaks its text between words
//    and needs more lines at its width). Controls side by side with a gap
//    that no control crosses (the template's columns of groups) take their
//    rows apart, so a taller row on one side moves nothing on the other.
// A hidden control keeps its place and asks for no room. Places never
// shrink, the controls do not stretch with the window, and the window's own
// size (the template's, grown by the columns and rows) is the layout's size
// hint. The layout follows its controls: a list that gets items or a static
// that gets a text lays the window out again.

#include <QLayout>
#include <QRect>
#include <vector>

class CTemplateLayout : public QLayout {
  Q_OBJECT

 public:
  // The layout of the window, whose client size in the template is given
  // in pixels.
  CTemplateLayout(QWidget& window, const QSize& templateSize);
  ~CTemplateLayout() override;

  // A control of the window at its place in the template, in pixels.
  void AddControl(QWidget& control, const QRect& place);
  // Where the control goes now; its template place when it is not laid out
  // here.
  QRect PlaceOf(const QWidget& control) const;

  QSize sizeHint() const override;
  QSize minimumSize() const override;
  void setGeometry(const QRect& rect) override;
  void addItem(QLayoutItem* item) override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  int count() const override;

 private:
  struct Entry {
    QLayoutItem* item;
    QRect place;
  };
  struct Solution {
    std::vector<QRect> places;  // by entry
    QSize size;                 // of the window
  };

  Solution Solve() const;

  std::vector<Entry> entries_;
  QSize templateSize_;
};
