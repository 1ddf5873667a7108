#pragma once
// The design page: the current template page at its paper size, with the
// background grid and every element drawn from the page model. Editing the
// elements is not done here; the page takes the focus (arrow keys scroll it)
// and asks for its popup menu.

#include <QWidget>

namespace ky {
struct PageModel;
}

namespace ky::designer {

class DesignPageView : public QWidget {
    Q_OBJECT
public:
    // The background grid's spacing: 5 mm.
    static constexpr double kGridTwips = 283.5;

    explicit DesignPageView(QWidget* parent = nullptr);

    // The page drawn; it must outlive the view or be replaced.
    void setPage(const PageModel* page);
    void setGridShown(bool shown);
    bool gridShown() const { return grid_; }
    // The page's size in twips (A4 portrait when the page has none).
    QSizeF pageTwips() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void menuRequested(QPoint globalPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const PageModel* page_ = nullptr;
    bool grid_ = true;
};

}  // namespace ky::designer
