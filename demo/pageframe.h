#pragma once
#include <QWidget>

class QLabel;
class QVBoxLayout;

// A page of the demo window: a heading with a short line below it, then the page's content.
class PageFrame : public QWidget
{
    Q_OBJECT
public:
    PageFrame(const QString& title, QWidget* parent = nullptr);

    void setSubtitle(const QString& text);
    QString subtitle() const;
    // Adds a widget below the heading; the last one added with a stretch takes the free space.
    void addContent(QWidget* content, int stretch = 1);
    QVBoxLayout* contentLayout() const { return mContent; }

private:
    QLabel* mTitle;
    QLabel* mSubtitle;
    QVBoxLayout* mContent;
};
