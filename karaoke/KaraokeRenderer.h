#pragma once

#include "karaoke/KaraokeDisplayTypes.h"
#include "karaoke/KaraokeSong.h"

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QSize>
#include <QVector>

class QImage;
class QPainter;

namespace sonolux::karaoke {

struct KaraokeStyle
{
    QColor UnsungFill = Qt::black;
    QColor UnsungOutline = Qt::white;
    QColor SungFill = Qt::white;
    QColor SungOutline = Qt::black;
    QString FontFamily = QStringLiteral("Arial");
    int FontHeight = 30;
    int DisplayType = kBouncingBallDisplayType;
};

// Draws a song's lyrics at a playing position, in one of the display types.
// Everything drawn depends only on the song, the style, the size and the
// position, so a frame can be drawn again (or tested) at will.
class KaraokeRenderer
{
public:
    struct Item
    {
        int Line = 0;
        int Index = 0;
        double X = 0;
        double Width = 0;
        qint64 Start = 0;
        qint64 End = 0;
        bool WordEnd = false; // the syllable ends a word
    };
    struct Row
    {
        QVector<Item> Items;
        double Width = 0;
        bool ParagraphStart = false;
        QPainterPath Path; // the row's text, top left at (0, 0)
        qint64 Start() const { return Items.isEmpty() ? 0 : Items.first().Start; }
        qint64 End() const { return Items.isEmpty() ? 0 : Items.last().End; }
    };

    void SetSong(const KaraokeSong& song);
    const KaraokeSong& Song() const { return song_; }
    void SetStyle(const KaraokeStyle& style);
    const KaraokeStyle& Style() const { return style_; }
    void SetSize(QSize size);
    QSize Size() const { return size_; }

    // The background (drawn at the top left, or black without one), then the
    // lyrics as they stand at `positionMs`.
    void Paint(QPainter& painter, double positionMs, const QImage* background) const;

    // The rows after wrapping to the drawing area's width.
    const QVector<Row>& Rows() const;
    // The row being sung (or next to be sung) at the position.
    int CurrentRow(double positionMs) const;
    // How much of a row, from its left edge in pixels, shows as sung.
    double LitWidth(const Row& row, double positionMs) const;

    // The rows drawn at the position, each with its top left corner.
    struct Placement
    {
        int Row = 0;
        QPointF TopLeft;
    };
    QVector<Placement> ShownRows(double positionMs) const;
    // How far a row's drawn text reaches below its top, outline included.
    double RowTextHeight() const;
    // The bouncing ball's box at the position; empty for display types
    // without a ball.
    QRectF BallRect(double positionMs) const;

private:
    void layout() const;
    QFont font(double scale = 1) const;
    double lineHeight() const;
    void paintRow(QPainter& p, const Row& row, QPointF topLeft, double pos) const;
    void paintBall(QPainter& p, const QRectF& ball) const;

    KaraokeSong song_;
    KaraokeStyle style_;
    QSize size_{640, 220};
    mutable bool dirty_ = true;
    mutable QVector<Row> rows_;
    mutable double ascent_ = 0;
};

} // namespace sonolux::karaoke
