// The template layout: template places grown to what the controls need.

#include "mfcgui/TemplateLayout.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>
#include <algorithm>
#include <numeric>

namespace {

// One direction of the template: the edges where places start, dividing it
// into spans, and how much each span has grown.
class CAxis {
 public:
  explicit CAxis(std::vector<int> edges) : edges_(std::move(edges)) {
    std::sort(edges_.begin(), edges_.end());
    edges_.erase(std::unique(edges_.begin(), edges_.end()), edges_.end());
    growth_.assign(edges_.size(), 0);
  }

  // The span a place starting at start begins with, and the last one it
  // reaches into before end.
  size_t First(int start) const {
    return static_cast<size_t>(std::lower_bound(edges_.begin(), edges_.end(), start) - edges_.begin());
  }
  size_t Last(int start, int end) const {
    const size_t last = static_cast<size_t>(std::lower_bound(edges_.begin(), edges_.end(), end) - edges_.begin());
    return std::max(First(start), last == 0 ? 0 : last - 1);
  }

  // What the spans before first, and the spans first to last, have grown.
  int Before(size_t first) const { return std::accumulate(growth_.begin(), growth_.begin() + Offset(first), 0); }
  int Within(size_t first, size_t last) const {
    return std::accumulate(growth_.begin() + Offset(first), growth_.begin() + Offset(last) + 1, 0);
  }
  int Total() const { return std::accumulate(growth_.begin(), growth_.end(), 0); }

  void Grow(size_t span, int by) { growth_[span] += by; }

 private:
  static std::ptrdiff_t Offset(size_t index) { return static_cast<std::ptrdiff_t>(index); }

  std::vector<int> edges_;
  std::vector<int> growth_;
};

// A place's spans on one axis.
struct Span {
  size_t entry;
  size_t first;
  size_t last;
};

// The spans of the entries, the ones ending first first: a span grows only
// at its end, so each is measured after every span ending before it.
std::vector<Span> SpansByEnd(const CAxis& axis, const std::vector<size_t>& entries, const std::vector<QRect>& places,
                             bool across) {
  std::vector<Span> spans;
  for (const size_t entry : entries) {
    const QRect& place = places[entry];
    const int start = across ? place.left() : place.top();
    const int end = start + (across ? place.width() : place.height());
    spans.push_back(Span{entry, axis.First(start), axis.Last(start, end)});
  }
  std::stable_sort(spans.begin(), spans.end(),
                   [](const Span& a, const Span& b) { return a.last != b.last ? a.last < b.last : a.first > b.first; });
  return spans;
}

bool AsksForRoom(const QWidget* widget) { return widget != nullptr && !widget->isHidden(); }

// A drop-down list as wide as its longest item in the frame the style draws
// around a closed list (an empty list has nothing to fit). The list's own
// size hints stay what they were when it was first shown.
int ListWidth(const QComboBox& list) {
  if (list.count() == 0) return 0;
  const QFontMetrics metrics = list.fontMetrics();
  int text = 0;
  for (int index = 0; index < list.count(); ++index) {
    int width = metrics.horizontalAdvance(list.itemText(index));
    if (!list.itemIcon(index).isNull()) width += list.iconSize().width() + 4;
    text = std::max(text, width);
  }
  QStyleOptionComboBox option;
  option.initFrom(&list);
  option.editable = list.isEditable();
  option.frame = list.hasFrame();
  return list.style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(text, metrics.height()), &list).width();
}

// The least width of a control's content.
int LeastWidth(const QWidget& widget) {
  if (const auto* list = qobject_cast<const QComboBox*>(&widget)) return ListWidth(*list);
  return widget.minimumSizeHint().width();
}

// The entries in groups side by side: a group ends where the next place
// starts right of every place before it.
std::vector<std::vector<size_t>> SideBySide(const std::vector<QRect>& places) {
  std::vector<size_t> order(places.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return places[a].left() < places[b].left(); });
  std::vector<std::vector<size_t>> groups;
  int right = 0;
  for (const size_t entry : order) {
    if (groups.empty() || places[entry].left() >= right) groups.emplace_back();
    groups.back().push_back(entry);
    right = std::max(right, places[entry].left() + places[entry].width());
  }
  return groups;
}

}  // namespace

CTemplateLayout::CTemplateLayout(QWidget& window, const QSize& templateSize)
    : QLayout(&window), templateSize_(templateSize) {
  setContentsMargins(0, 0, 0, 0);
}

CTemplateLayout::~CTemplateLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void CTemplateLayout::AddControl(QWidget& control, const QRect& place) {
  addChildWidget(&control);
  entries_.push_back(Entry{new QWidgetItem(&control), place});
  // A list tells no layout about its items: the layout listens to them.
  if (auto* list = qobject_cast<QComboBox*>(&control)) {
    const QAbstractItemModel* items = list->model();
    connect(items, &QAbstractItemModel::rowsInserted, this, &CTemplateLayout::invalidate);
    connect(items, &QAbstractItemModel::rowsRemoved, this, &CTemplateLayout::invalidate);
    connect(items, &QAbstractItemModel::dataChanged, this, &CTemplateLayout::invalidate);
    connect(items, &QAbstractItemModel::modelReset, this, &CTemplateLayout::invalidate);
  }
  invalidate();
}

QRect CTemplateLayout::PlaceOf(const QWidget& control) const {
  const Solution solution = Solve();
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].item->widget() == &control) return solution.places[i];
  }
  return control.geometry();
}

CTemplateLayout::Solution CTemplateLayout::Solve() const {
  std::vector<QRect> places;
  for (const Entry& entry : entries_) places.push_back(entry.place);
  Solution solution{places, templateSize_};
  std::vector<size_t> all(entries_.size());
  std::iota(all.begin(), all.end(), size_t{0});

  // Columns: a control as wide as its least size asks.
  std::vector<int> lefts;
  for (const QRect& place : places) lefts.push_back(place.left());
  CAxis columns(lefts);
  const std::vector<Span> across = SpansByEnd(columns, all, places, true);
  for (const Span& span : across) {
    const QWidget* widget = entries_[span.entry].item->widget();
    if (!AsksForRoom(widget)) continue;
    const QRect& place = places[span.entry];
    const int have = place.width() + columns.Within(span.first, span.last);
    const int need = LeastWidth(*widget);
    if (need > have) columns.Grow(span.last, need - have);
  }
  for (const Span& span : across) {
    QRect& place = solution.places[span.entry];
    place.moveLeft(places[span.entry].left() + columns.Before(span.first));
    place.setWidth(places[span.entry].width() + columns.Within(span.first, span.last));
  }

  // Rows, each group side by side on its own: a control whose height
  // follows its width as tall as it needs at its new width.
  int tallest = 0;
  for (const std::vector<size_t>& group : SideBySide(places)) {
    std::vector<int> tops;
    for (const size_t entry : group) tops.push_back(places[entry].top());
    CAxis rows(tops);
    const std::vector<Span> down = SpansByEnd(rows, group, places, false);
    for (const Span& span : down) {
      const QWidget* widget = entries_[span.entry].item->widget();
      if (!AsksForRoom(widget) || !widget->hasHeightForWidth()) continue;
      const int have = places[span.entry].height() + rows.Within(span.first, span.last);
      const int need = widget->heightForWidth(solution.places[span.entry].width());
      if (need > have) rows.Grow(span.last, need - have);
    }
    for (const Span& span : down) {
      QRect& place = solution.places[span.entry];
      place.moveTop(places[span.entry].top() + rows.Before(span.first));
      place.setHeight(places[span.entry].height() + rows.Within(span.first, span.last));
    }
    tallest = std::max(tallest, rows.Total());
  }
  solution.size += QSize(columns.Total(), tallest);
  return solution;
}

QSize CTemplateLayout::sizeHint() const { return Solve().size; }

QSize CTemplateLayout::minimumSize() const { return Solve().size; }

void CTemplateLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  // The places are the window's client coordinates, as the template gives
  // them; hidden controls are placed too, so they show in the right place.
  const Solution solution = Solve();
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (QWidget* widget = entries_[i].item->widget()) widget->setGeometry(solution.places[i]);
  }
}

void CTemplateLayout::addItem(QLayoutItem* item) { entries_.push_back(Entry{item, item->geometry()}); }

QLayoutItem* CTemplateLayout::itemAt(int index) const {
  return index >= 0 && index < count() ? entries_[static_cast<size_t>(index)].item : nullptr;
}

QLayoutItem* CTemplateLayout::takeAt(int index) {
  if (index < 0 || index >= count()) return nullptr;
  QLayoutItem* item = entries_[static_cast<size_t>(index)].item;
  entries_.erase(entries_.begin() + index);
  return item;
}

int CTemplateLayout::count() const { return static_cast<int>(entries_.size()); }
