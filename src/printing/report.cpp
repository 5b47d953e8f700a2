#include "printing/report.h"

#include <QCoreApplication>
#include <QDateTime>

#include "base/fieldtext.h"
#include "base/formatsettings.h"
#include "printing/fonts.h"
#include "printing/pagerenderer.h"
#include "printing/pagestore.h"
#include "printing/reportdataset.h"
#include "printing/textmeasure.h"

#include <QHash>
#include <unordered_map>

namespace {
constexpr double Epsilon = 1e-6; // band heights are given to 1/100 mm
// How long a generation works at most before it lets the pending window messages through.
constexpr qint64 MessageSliceMs = 1;
}

// Places bands top to bottom; a band that does not fit above the page footer goes whole to a
// new page, which begins with the page header and the column header.
class Report::Paginator
{
public:
    Paginator(Report &report, PageStore &store) : m_report(report), m_store(store)
    {
        m_header = report.firstBand(BandKind::PageHeader);
        m_columnHeader = report.firstBand(BandKind::ColumnHeader);
        m_footer = report.firstBand(BandKind::PageFooter);
        if (m_footer && !m_footer->enabled)
            m_footer = nullptr;
        const double footerHeight = m_footer ? m_footer->heightMm : 0.0;
        m_limit = report.paperMm.height() - report.marginsMm.bottom() - footerHeight;
    }

    void print(Band *band)
    {
        if (!band || !band->enabled)
            return;
        if (!m_open)
            startPage();
        if (m_y + band->heightMm > m_limit + Epsilon && m_y > m_contentTop + Epsilon) {
            finishPage(false);
            startPage();
        }
        place(band, m_y);
        m_y += band->heightMm;
    }

    // The page column header of page 1 follows the title; later pages get it from startPage.
    void printFirstColumnHeader()
    {
        if (m_columnHeader && m_page == 1)
            print(m_columnHeader);
    }

    void end()
    {
        if (m_open)
            finishPage(true);
        m_store.finish();
    }

private:
    void startPage()
    {
        ++m_page;
        m_current = Page();
        m_open = true;
        m_context.pageNumber = m_page;
        m_context.generatedAt = DateTimeToStr(QDateTime::currentDateTime());
        m_y = m_report.marginsMm.top();
        if (m_header && m_header->enabled && (m_page > 1 || m_report.FirstPageHeader)) {
            place(m_header, m_y);
            m_y += m_header->heightMm;
        }
        m_contentTop = m_y;
        if (m_page > 1 && m_columnHeader && m_columnHeader->enabled) {
            place(m_columnHeader, m_y);
            m_y += m_columnHeader->heightMm;
        }
    }

    void finishPage(bool last)
    {
        if (m_footer && (!last || m_report.LastPageFooter))
            place(m_footer, m_report.paperMm.height() - m_report.marginsMm.bottom() - m_footer->heightMm);
        m_open = false;
        m_store.addPage(std::move(m_current));
    }

    void place(const Band *band, double top)
    {
        const double left = m_report.marginsMm.left();
        for (const auto &control : band->controls) {
            // Every printed text is one line of a field or a label: a stored line break prints
            // as a blank.
            QString text = OneLineText(control->text(m_context));
            if (text.isEmpty())
                continue;
            ControlLayout &layout = layoutOf(band, control.get());
            PageItem item;
            item.font = layout.measure->font();
            QRectF box = control->boxMm.translated(left, top);
            int flags = int(control->alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
            // Neighbours never touch: a one-line text wider than its room gets a smaller font,
            // a wrapped text keeps only the lines that fit whole above the band's lower edge.
            if (!control->clip) {
                flags |= Qt::TextDontClip;
                if (control->autoSize)
                    box.setWidth(layout.measure->widthMm(text));
            } else if (control->autoSize || !control->wordWrap) {
                const double room = control->autoSize ? m_report.bandWidthMm() - control->boxMm.left() : box.width();
                // Most texts fit their box as designed; the rest is worked out once per text.
                if (!layout.measure->fits(text, room)) {
                    placeFitted(layout, control->autoSize, text, box, flags, item, room, left, top);
                    continue;
                }
                if (control->autoSize) {
                    box.setWidth(std::min(layout.measure->widthMm(text), room));
                    flags |= Qt::TextDontClip; // the measured width must not cut the last glyph
                }
            } else if (!text.contains(QLatin1Char('\n')) && layout.measure->fits(text, box.width())) {
                // One line that fits needs no laying out: its wrap changes nothing.
                flags |= Qt::TextWordWrap;
            } else {
                const double room = std::min(box.height(), band->heightMm - control->boxMm.top());
                const WrappedText wrapped = WrapText(item.font, text, box.width(), room);
                if (wrapped.fitting < int(wrapped.lines.size())) {
                    text = wrapped.lines.mid(0, wrapped.fitting).join(QLatin1Char('\n'));
                    box.setHeight(std::max(room, 0.0));
                } else {
                    flags |= Qt::TextWordWrap;
                }
            }
            item.boxMm = box;
            item.flags = flags;
            item.text = std::move(text);
            m_current.items.push_back(std::move(item));
        }
    }

    // What the generation keeps of a control: its font's measure, the room below its top, and
    // the placing of the texts that did not fit their box as designed.
    struct Fitted
    {
        QFont font;
        QString text;
        QRectF boxMm; // from the band's top-left corner
        int flags = 0;
    };
    struct ControlLayout
    {
        TextMeasure *measure = nullptr;
        double depthMm = 0; // from the box's top down to the next control below it or the band's edge
        QHash<QString, Fitted> fitted;
    };

    ControlLayout &layoutOf(const Band *band, const ReportControl *control)
    {
        auto found = m_layouts.find(control);
        if (found != m_layouts.end())
            return found->second;
        ControlLayout &layout = m_layouts[control];
        layout.measure = &TextMeasure::of(control->font.value_or(m_report.font));
        // A text may take more lines down to the next control that stands below it, or to the
        // band's lower edge; never less than its own box.
        const QRectF &box = control->boxMm;
        double depth = band->heightMm - box.top();
        for (const auto &other : band->controls) {
            const QRectF &o = other->boxMm;
            if (other.get() != control && o.top() > box.top() + 0.005 && o.left() < box.right() && box.left() < o.right())
                depth = std::min(depth, o.top() - box.top());
        }
        layout.depthMm = std::max(depth, box.height());
        return layout;
    }

    // A one-line text too wide for its room: smaller down to the smallest readable size, then
    // on further lines where the band has room, the rest cut with "…".
    void placeFitted(ControlLayout &layout, bool autoSize, const QString &text, const QRectF &designedBox, int flags,
                     PageItem &item, double room, double left, double top)
    {
        constexpr qsizetype KeptTexts = 4096;
        auto found = layout.fitted.constFind(text);
        if (found == layout.fitted.constEnd()) {
            const OneLineFit fit = FitOneLine(*layout.measure, text, room, layout.depthMm);
            Fitted placed{fit.font, fit.text, designedBox.translated(-left, -top), flags};
            if (fit.lines > 1) {
                // Lines of the smallest size from the box's top, in the room below it.
                placed.boxMm.setHeight(layout.depthMm);
                if (autoSize)
                    placed.boxMm.setWidth(room);
            } else {
                // A smaller font keeps the line's baseline, so that it reads as part of its row.
                placed.boxMm.setTop(placed.boxMm.top() + layout.measure->ascentMm() - AscentMm(fit.font));
                if (autoSize) {
                    // As wide as the text, which must not lose its last glyph.
                    placed.boxMm.setWidth(std::min(TextWidthMm(fit.font, fit.text), room));
                    placed.flags |= Qt::TextDontClip;
                }
            }
            if (layout.fitted.size() < KeptTexts)
                found = layout.fitted.insert(text, placed);
            else
                return push(placed, left, top, item);
        }
        push(*found, left, top, item);
    }

    void push(const Fitted &placed, double left, double top, PageItem &item)
    {
        item.font = placed.font;
        item.text = placed.text;
        item.boxMm = placed.boxMm.translated(left, top);
        item.flags = placed.flags;
        m_current.items.push_back(std::move(item));
    }

    Report &m_report;
    PageStore &m_store;
    Band *m_header = nullptr;
    Band *m_columnHeader = nullptr;
    Band *m_footer = nullptr;
    Page m_current;
    PrintContext m_context;
    int m_page = 0;
    bool m_open = false;
    double m_y = 0.0;
    double m_contentTop = 0.0;
    double m_limit = 0.0;
    std::unordered_map<const ReportControl *, ControlLayout> m_layouts;
};

Report::Report(QObject *parent) : QObject(parent)
{
    font = ArialFont(10.0);
}

Report::~Report()
{
    cancel();
}

Band *Report::addBand(BandKind kind, double heightMm, const QString &name)
{
    m_bands.push_back(std::make_unique<Band>(kind, heightMm, name));
    return m_bands.back().get();
}

Band *Report::band(const QString &name) const
{
    for (const auto &b : m_bands)
        if (b->name == name)
            return b.get();
    return nullptr;
}

Band *Report::firstBand(BandKind kind) const
{
    for (const auto &b : m_bands)
        if (b->kind == kind)
            return b.get();
    return nullptr;
}

void Report::cancel()
{
    for (Run *run : m_runs)
        run->cancelled = true;
}

void Report::Preview()
{
    for (Run *run : m_runs)
        if (run->preview)
            run->cancelled = true;
    auto store = std::make_shared<PageStore>(paperMm);
    if (OnPreview)
        OnPreview(store);
    Run run;
    run.preview = true;
    generate(*store, run);
}

void Report::generate(PageStore &store)
{
    Run run;
    generate(store, run);
}

void Report::generate(PageStore &store, Run &run)
{
    m_runs.push_back(&run);
    struct Unregister
    {
        std::vector<Run *> &runs;
        Run *run;
        ~Unregister() { std::erase(runs, run); }
    } unregister{m_runs, &run};

    struct ReleaseWidths
    {
        ~ReleaseWidths() { TextMeasure::releaseWidths(); }
    } releaseWidths;
    Paginator pages(*this, store);
    ReportDataSet *data = DataSet;
    bool hasRows = false;
    if (data && data->isOpen()) {
        data->first();
        hasRows = !data->eof();
    }
    if (!hasRows && !PrintIfEmpty) {
        pages.end();
        return;
    }

    pages.print(firstBand(BandKind::Title));
    pages.printFirstColumnHeader();
    if (hasRows) {
        while (!run.cancelled && data->isOpen() && !data->eof()) {
            const int row = data->position();
            if (!printMasterRow(pages, run, row) || !letMessagesThrough(run, row))
                break;
            data->next();
        }
    } else {
        // With PrintIfEmpty on, an empty or missing data set still prints its detail once.
        printMasterRow(pages, run, -1);
    }
    if (!run.cancelled)
        pages.print(firstBand(BandKind::Summary));
    pages.end();
}

bool Report::printMasterRow(Paginator &pages, Run &run, int masterRow)
{
    for (const auto &band : m_bands) {
        if (band->kind == BandKind::GroupHeader && band->groupExpression) {
            // Group headers standing alone print when their value changes.
            const QString value = band->groupExpression();
            const auto last = run.groupValues.find(band.get());
            if (last == run.groupValues.end() || last->second != value)
                pages.print(band.get());
            run.groupValues[band.get()] = value;
        }
    }
    for (const auto &band : m_bands)
        if (band->kind == BandKind::Detail)
            pages.print(band.get());
    for (const auto &band : m_bands) {
        if (band->kind != BandKind::SubDetail || !band->enabled)
            continue;
        pages.print(band->headerBand);
        ReportDataSet *sub = band->dataSet;
        bool subRows = false;
        if (sub && sub->isOpen()) {
            sub->first();
            subRows = !sub->eof();
        }
        if (!subRows) {
            if (band->PrintIfEmpty)
                pages.print(band.get());
            continue;
        }
        while (sub->isOpen() && !sub->eof()) {
            const int subRow = sub->position();
            pages.print(band.get());
            if (!letMessagesThrough(run, masterRow))
                return false;
            if (!sub->isOpen())
                return false;
            sub->setPosition(subRow);
            sub->next();
        }
    }
    return !run.cancelled;
}

bool Report::letMessagesThrough(Run &run, int masterRow)
{
    // After the first row and then after each row that ends a millisecond's work: the windows
    // answer the user as at once, and a long generation does not spend a fifth of its time asking
    // the window system for messages that are not there.
    if (!run.sinceMessages.isValid() || run.sinceMessages.hasExpired(MessageSliceMs)) {
        QCoreApplication::processEvents();
        run.sinceMessages.start();
    }
    if (run.cancelled)
        return false;
    if (DataSet && masterRow >= 0) {
        if (!DataSet->isOpen())
            return false;
        // Another generation (a print from the toolbar) may have walked the rows meanwhile.
        DataSet->setPosition(masterRow);
    }
    return true;
}
