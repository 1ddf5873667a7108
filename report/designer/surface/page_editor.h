#pragma once
// What the design page does to its elements, without a widget: the
// selection, drawing new elements, moving and resizing, the formatting and
// arrangement commands, stacking, copy and paste, delete and undo delete,
// clearing the page, and undo/redo of every change. The design surface and
// the window call it; it changes the page model and its controls.

#include "report/designer/surface/page_controls.h"
#include "report/designer/surface/page_history.h"

#include <QColor>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <pugixml.hpp>

namespace ky {
struct FontFields;
struct PageModel;
}

namespace ky::designer {

// Drawing kinds, as the drawing menu numbers them.
enum DrawingKind { NoDrawing = 0, DrawTextBox = 1, DrawLabel = 2, DrawLine = 3, DrawBox = 4, DrawImage = 5, DrawChildReport = 6, DrawCheck = 7 };

// The arrangement buttons of the formatting toolbar.
enum ArrangeButton { ToLeft = 12, ToRigth = 13, ToTop = 14, ToBottom = 15, ToWidth = 16, ToHeight = 17, ToSize = 18, ToFormat = 19 };

class PageEditor {
public:
    // The page shown is `page`, number `pageNumber`; `changed` runs after
    // every change of the page or the selection (the surface repaints).
    void showPage(PageModel* page, int pageNumber);
    void setChanged(std::function<void()> changed) { changed_ = std::move(changed); }

    PageControls& controls() { return controls_; }
    const PageControls& controls() const { return controls_; }
    PageModel* page() const { return page_; }

    // The selected control; null: the page itself.
    Control* selection() const { return selection_; }
    void select(Control* control);
    bool isTextElement(const Control* control) const;

    // Drawing: the kind chosen from the drawing menu, then a drag in a
    // container (the page, or a child report's main area: `owner`).
    int drawingKind() const { return drawingKind_; }
    void setDrawingKind(int kind) { drawingKind_ = kind; }
    bool goOn() const { return goOn_; }
    void setGoOn(bool on) { goOn_ = on; }
    double defaultFontSize() const { return defaultFontSize_; }
    void setDefaultFontSize(double size) { defaultFontSize_ = size; }
    // Draws an element of the drawing kind from `start` to `end` (container
    // twips); the new control, selected. Without GoOn the drawing kind ends.
    Control* draw(ChildReportModel* owner, QPointF start, QPointF end);

    // A change of one control's rectangle, one undo step.
    void setGeometry(Control& control, const Geometry& g);
    // Changes during a drag: the step is recorded when the drag begins and
    // nothing more until it ends.
    void beginDrag();
    void dragTo(Control& control, const Geometry& g);
    void endDrag();

    // The caption of a label or check box, the field of a text box: one step.
    void setText(Control& control, const QString& text);

    // A property change of the selection made in the property editor:
    // `what` names the property; changes of the same property of the same
    // element in a row (typing) are one undo step.
    void change(const QString& what, const std::function<void(ElementModel&)>& apply);
    // A change of every element of the page at once (default font sizes...): one step.
    void changeAll(const std::function<void(ElementModel&)>& apply);

    // Fields dropped from the field list at `at` in a container: each a
    // text box, check box or picture by its type, one under the other; the
    // new elements, the last selected. One undo step.
    struct DroppedField {
        QString name;
        int type = 0;  // the field's type code
    };
    std::vector<Control*> dropFields(const std::vector<DroppedField>& fields, ChildReportModel* owner, QPointF at, int dataSourceId,
                                     bool captions);

    // Formatting of the selected label, text box or check box; false when
    // the selection is none of them.
    bool setBold(bool on);
    bool setItalic(bool on);
    bool setUnderline(bool on);
    bool setAlignment(int alignment);
    bool setFontName(const QString& name);
    // Sizes above 3 and below 1000 apply.
    bool setFontSize(double size);
    // ForeColor of a text element, BorderColor of a line or box; 0x00BBGGRR.
    bool setColor(int color);
    // The selection's colour, if it has one the colour button shows.
    std::optional<int> selectionColor() const;
    // The selection's font fields, when it is a text element.
    const FontFields* selectionFont() const;

    // Arrangement: pressing a button records the reference from the
    // selection; clicking an element applies every pressed button.
    void pressArrangement(int button, bool down);
    bool arrangementDown(int button) const;
    void releaseArrangement(int from, int to);
    void applyArrangement(Control& clicked);

    void bringToFront();
    void sendToBack();

    // Copy and paste through a record of the element's writer.
    bool copy();
    bool hasCopy() const;
    // Ctrl+E: to the right of the selection; Ctrl+W and the menu: below.
    Control* paste(bool toTheRight);

    // Delete hides the element with "DEL" and notes it; undo shows the last noted.
    bool deleteSelection();
    bool canUndoDelete() const { return deletions_.size() > 1; }
    void undoDelete();
    const std::vector<std::pair<QString, QString>>& deletionList() const { return deletions_; }
    // "去除格式": labels, lines and boxes are deleted as above.
    void clearFormat();

    bool undo();
    bool redo();
    bool canUndo() const { return history_.canUndo(pageNumber_); }
    bool canRedo() const { return history_.canRedo(pageNumber_); }
    // Page numbers changed: the histories of pages no longer fit them.
    void forgetHistory() { history_.clear(); }

private:
    void record();
    void notify();
    // A font change of the selected text element, one step; false for other selections.
    bool editFont(const std::function<void(FontFields&)>& apply);
    Control* add(std::unique_ptr<ElementModel> element, ChildReportModel* owner);
    void markDeleted(Control& control);

    PageModel* page_ = nullptr;
    int pageNumber_ = 0;
    PageControls controls_;
    PageHistory history_;
    Control* selection_ = nullptr;
    std::function<void()> changed_;
    int drawingKind_ = NoDrawing;
    bool goOn_ = false;
    double defaultFontSize_ = 12;
    bool dragging_ = false;
    bool dragMoved_ = false;
    PageSnapshot dragStart_;
    QString lastChange_;                 // the property changed last, for typing as one step
    const ElementModel* lastChanged_ = nullptr;

    // Arrangement: the pressed buttons and what they recorded.
    std::vector<int> pressed_;
    double edgeReference_ = 0;
    double widthReference_ = 0, heightReference_ = 0;
    const ElementModel* formatSource_ = nullptr;

    pugi::xml_document copyBuffer_;
    std::vector<std::pair<QString, QString>> deletions_{{QString(), QString()}};
};

}  // namespace ky::designer
