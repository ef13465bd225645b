#include "platform/report/ReportEngine.h"

#include "platform/db/Recordset.h"

#include <QHash>

#include <map>

namespace report {

namespace {

struct SummarySlot
{
    Section *section;
    int control;
    int field; // column in the recordset, -1 when unknown
    std::unique_ptr<SummaryAccumulator> acc;
    // Page totals: the values of the rows printed on the page so far.
    QList<QVariant> pageValues;
};

// One control of an occurrence as it prints: its rectangle in the section (grown when its
// text wrapped) and, for a wrapped text, its lines.
struct Piece
{
    int control;
    QRectF rect;
    QStringList lines;
    double lineHeight = 0;
};

// A section's occurrence, formatted and measured, ready to be put on a page.
struct Occurrence
{
    QList<Piece> pieces;
    double height = 0;
    bool grown = false;
};

class Layout
{
public:
    Layout(ReportDefinition &def, const Recordset &data, const PageReady &pageReady)
        : m_def(def)
        , m_data(data)
        , m_pageReady(pageReady)
    {
        const QSizeF paper = def.PaperSize();
        m_doc.caption = def.caption;
        m_doc.paperSize = paper;
        m_bodyTop = def.margins.top();
        m_bodyBottom = paper.height() - def.margins.bottom() - (def.pageFooter.visible ? def.pageFooter.height : 0);
        for (Section *s : def.Sections())
            for (int i = 0; i < s->controls.size(); ++i) {
                const Control &c = s->controls.at(i);
                if (c.summaryType != SummaryType::None)
                    m_summaries.push_back({s, i, FieldIndex(c.dataField), def.accumulatorFactory(c), {}});
            }
        for (const GroupLevel &g : def.groups)
            m_groupField.append(FieldIndex(g.header.groupField));
        const int columns = std::max(1, def.detail.columnCount);
        m_columns = columns;
        m_columnPitch = columns > 1 ? (def.designPrintWidth + def.detail.columnSpacing) / columns : 0;
    }

    ReportDocument Run()
    {
        const int rows = m_data.RecordCount();
        const int levels = int(m_def.groups.size());
        StartPage(0);
        Place(m_def.reportHeader, 0);
        QStringList previous;
        for (int row = 0; row < rows; ++row) {
            QStringList keys;
            for (int g = 0; g < levels; ++g)
                keys.append(GroupKey(g, row));
            int breakLevel = levels;
            for (int g = 0; g < levels; ++g)
                if (m_groupField.at(g) != -2 && (row == 0 || keys.at(g) != previous.at(g))) {
                    breakLevel = g;
                    break;
                }
            if (row > 0)
                for (int g = levels - 1; g >= breakLevel; --g)
                    if (m_groupField.at(g) != -2) {
                        // A footer that moves on repeats its own group's header, not those
                        // of the groups already closed inside it.
                        m_open = g + 1;
                        Place(m_def.groups[g].footer, row - 1);
                    }
            for (int g = breakLevel; g < levels; ++g) {
                if (m_groupField.at(g) == -2)
                    continue;
                ResetSubtotals(g);
                m_open = g;
                Section &header = m_def.groups[g].header;
                KeepGroupTogether(g, row);
                Place(header, row);
                m_open = g + 1;
            }
            for (SummarySlot &s : m_summaries) {
                const QVariant value = s.field >= 0 ? m_data.At(row, s.field) : QVariant();
                if (IsPageTotal(s))
                    s.pageValues.append(value);
                else
                    s.acc->Add(value);
            }
            m_pendingRow = row;
            Place(m_def.detail, row);
            m_pendingRow = -1;
            previous = keys;
        }
        const int last = rows > 0 ? rows - 1 : 0;
        if (rows > 0)
            for (int g = levels - 1; g >= 0; --g)
                if (m_groupField.at(g) != -2) {
                    m_open = g + 1;
                    Place(m_def.groups[g].footer, last);
                }
        m_open = 0;
        Place(m_def.reportFooter, last);
        EndPage(last);
        FillPageCount();
        return std::move(m_doc);
    }

private:
    int FieldIndex(const QString &name) const
    {
        if (name.trimmed().isEmpty())
            return -2; // not bound
        auto it = m_fields.constFind(name);
        if (it != m_fields.cend())
            return *it;
        const int i = m_data.FieldIndex(name.trimmed());
        m_fields.insert(name, i);
        return i;
    }

    QString GroupKey(int level, int row) const
    {
        const int f = m_groupField.at(level);
        return f >= 0 ? Recordset::ToText(m_data.At(row, f)) : QString();
    }

    static bool IsPageTotal(const SummarySlot &s)
    {
        return s.section->controls.at(s.control).summaryType == SummaryType::PageTotal;
    }

    QVariant Result(const SummarySlot &s) const
    {
        if (!IsPageTotal(s))
            return s.acc->Result();
        s.acc->Reset();
        for (const QVariant &v : s.pageValues)
            s.acc->Add(v);
        return s.acc->Result();
    }

    void ResetSubtotals(int level)
    {
        for (SummarySlot &s : m_summaries) {
            const Control &c = s.section->controls.at(s.control);
            const bool byGroup = c.summaryType == SummaryType::SubTotal || c.summaryRunning == SummaryRunning::Group;
            if (byGroup && c.summaryRunning != SummaryRunning::All && c.summaryGroup == level)
                s.acc->Reset();
        }
    }

    // The room a page has for its body, below the page header.
    double EmptyRoom() const
    {
        return m_bodyBottom - m_bodyTop - (m_def.pageHeader.visible ? m_def.pageHeader.height : 0);
    }

    // A group kept with its first detail, or whole, starts a new page when the room left
    // cannot take it but an empty page could. Growing sections count with the height their
    // bound texts wrap to; handlers do not run ahead, so what they change counts as they left it.
    void KeepGroupTogether(int level, int row)
    {
        const Section &header = m_def.groups[level].header;
        if (header.groupKeepTogether == GroupKeepTogether::None || !m_hasBody)
            return;
        const int levels = int(m_def.groups.size());
        const bool whole = header.groupKeepTogether == GroupKeepTogether::All;
        int end = row + 1;
        if (whole)
            while (end < m_data.RecordCount() && SameGroup(level, row, end))
                ++end;
        double need = 0;
        QList<double> band; // heights waiting to be set in the detail's columns
        const auto add = [&](const Section &s, int r) {
            const double h = Height(s, r);
            if (InColumns(s)) {
                band.append(h);
                return;
            }
            need += BandHeight(band) + h;
            band.clear();
        };
        for (int r = row; r < end; ++r) {
            for (int g = r == row ? level : FirstBreak(r - 1, r, level + 1); g < levels; ++g)
                if (m_groupField.at(g) != -2)
                    add(m_def.groups[g].header, r);
            add(m_def.detail, r);
            if (!whole)
                break;
            for (int g = levels - 1; g >= (r + 1 == end ? level : FirstBreak(r, r + 1, level + 1)); --g)
                if (m_groupField.at(g) != -2)
                    add(m_def.groups[g].footer, r);
        }
        need += BandHeight(band);
        if (BandBottom() + need > m_bodyBottom && need <= EmptyRoom())
            NewPage(row);
    }

    // The outermost level from `from` on whose group differs between rows a and b; the
    // number of levels when none does.
    int FirstBreak(int a, int b, int from) const
    {
        const int levels = int(m_def.groups.size());
        for (int g = from; g < levels; ++g)
            if (m_groupField.at(g) != -2 && GroupKey(g, a) != GroupKey(g, b))
                return g;
        return levels;
    }

    // What an occurrence bound to `row` would take, without running its handler.
    double Height(const Section &section, int row) const
    {
        if (!section.visible)
            return 0;
        return section.canGrow ? Measure(section, row).height : section.height;
    }

    // Occurrences set in the detail's columns: as many rows across as the columns take,
    // each as high as its highest.
    double BandHeight(const QList<double> &heights) const
    {
        double total = 0;
        for (qsizetype i = 0; i < heights.size(); i += m_columns) {
            double highest = 0;
            for (qsizetype k = i; k < std::min<qsizetype>(i + m_columns, heights.size()); ++k)
                highest = std::max(highest, heights.at(k));
            total += highest;
        }
        return total;
    }

    bool SameGroup(int level, int a, int b) const
    {
        for (int g = 0; g <= level; ++g)
            if (m_groupField.at(g) != -2 && GroupKey(g, a) != GroupKey(g, b))
                return false;
        return true;
    }

    void StartPage(int row)
    {
        m_doc.pages.append(Page());
        m_y = m_bodyTop;
        m_hasBody = false;
        for (SummarySlot &s : m_summaries)
            s.pageValues.clear();
        Emit(m_def.pageHeader, row, false);
        for (int g = 0; g < m_open && g < int(m_def.groups.size()); ++g) {
            Section &header = m_def.groups[g].header;
            if (header.repeat != GroupRepeat::None && m_groupField.at(g) != -2)
                Emit(header, row, true);
        }
        OpenBand();
    }

    void EndPage(int row)
    {
        if (!m_def.pageFooter.visible)
            return;
        const double keep = m_y;
        m_y = m_bodyBottom;
        Format(m_def.pageFooter, row, false);
        Occurrence o = Measure(m_def.pageFooter);
        Draw(m_def.pageFooter, o, 0);
        m_y = keep;
    }

    void NewPage(int row)
    {
        // A detail that moves on belongs to the next page's totals, not to this one's.
        QList<QVariant> moving;
        if (m_pendingRow >= 0)
            for (SummarySlot &s : m_summaries)
                if (IsPageTotal(s) && !s.pageValues.isEmpty())
                    moving.append(s.pageValues.takeLast());
        EndPage(row);
        if (m_pageReady)
            m_pageReady(m_doc);
        StartPage(row);
        qsizetype k = 0;
        for (SummarySlot &s : m_summaries)
            if (IsPageTotal(s) && k < moving.size())
                s.pageValues.append(moving.at(k++));
    }

    bool InColumns(const Section &s) const
    {
        if (m_columns < 2)
            return false;
        return s.kind == SectionKind::Detail ||
            ((s.kind == SectionKind::GroupHeader || s.kind == SectionKind::GroupFooter) && s.columnLayout);
    }

    // Columns start afresh below whatever is on the page.
    void OpenBand()
    {
        m_column = 0;
        m_rowHeight = 0;
        m_bandTop = m_bandBottom = m_y;
        m_columnBreak = false;
    }

    double BandBottom() const { return std::max(m_y + m_rowHeight, m_bandBottom); }

    void CloseBand()
    {
        m_y = BandBottom();
        OpenBand();
    }

    // Places a section in the flow, starting a new page (or column) first when it does not
    // fit. The handler runs first: what it hides or resizes decides whether it fits.
    void Place(Section &section, int row)
    {
        const qsizetype contentsBefore = m_doc.contents.size();
        Format(section, row, false);
        if (!section.visible)
            return;
        // Sections without height take no room: they neither break a page nor fill one.
        const bool takesRoom = section.height > 0;
        Occurrence occ = Measure(section);
        if (!takesRoom) {
            Put(section, occ, 0);
            return;
        }
        if (InColumns(section)) {
            PlaceInColumns(section, occ, row, contentsBefore);
            return;
        }
        CloseBand();
        if (m_hasBody) {
            const bool fits = m_y + occ.height <= m_bodyBottom;
            // What did not grow moves whole; a grown occurrence moves when it is kept together
            // and a page of its own can hold it, else it is split below.
            const bool move = section.newPageBefore || m_pageBreak ||
                (!fits && (!occ.grown || (section.keepTogether && occ.height <= EmptyRoom())));
            if (move) {
                NewPage(row);
                Moved(section, contentsBefore, occ);
            }
        }
        while (occ.grown && m_y + occ.height > m_bodyBottom) {
            Occurrence rest;
            if (m_bodyBottom - m_y > 0 && Split(occ, m_bodyBottom - m_y, &rest)) {
                Put(section, occ, 0);
                m_hasBody = true;
                NewPage(row);
                occ = std::move(rest);
            } else if (m_hasBody) {
                NewPage(row); // not one line fits the room left
            } else {
                break; // not one line fits a whole page: it prints clipped
            }
        }
        Put(section, occ, 0);
        if (section.underlayNext)
            m_y -= occ.height;
        // Columns that follow start below a section that spans the page, never beside it.
        OpenBand();
        m_hasBody = true;
        m_pageBreak = section.newPageAfter;
    }

    void PlaceInColumns(Section &section, Occurrence &occ, int row, qsizetype contentsBefore)
    {
        if (m_hasBody && (m_pageBreak || section.newPageBefore)) {
            NewPage(row);
            Moved(section, contentsBefore, occ);
        }
        if (m_def.detail.columnDirection == ColumnDirection::DownAcross) {
            if ((section.newColumnBefore || m_columnBreak) && m_y > m_bandTop)
                NextColumn(row, section, contentsBefore, occ);
            while (m_y + occ.height > m_bodyBottom) {
                if (m_y > m_bandTop) {
                    NextColumn(row, section, contentsBefore, occ);
                } else if (m_hasBody) {
                    // The band starts too low on this page for even one occurrence.
                    NewPage(row);
                    Moved(section, contentsBefore, occ);
                } else {
                    break;
                }
            }
            Put(section, occ, m_column * m_columnPitch);
            m_bandBottom = std::max(m_bandBottom, m_y);
        } else {
            if ((section.newColumnBefore || m_columnBreak) && m_column > 0)
                EndRow();
            if (m_y + occ.height > m_bodyBottom && m_hasBody) {
                NewPage(row);
                Moved(section, contentsBefore, occ);
            }
            const double top = m_y;
            Put(section, occ, m_column * m_columnPitch);
            m_y = top;
            m_rowHeight = std::max(m_rowHeight, occ.height);
            m_bandBottom = std::max(m_bandBottom, m_y + m_rowHeight);
            if (++m_column >= m_columns)
                EndRow();
        }
        m_hasBody = true;
        m_pageBreak = section.newPageAfter;
        m_columnBreak = section.newColumnAfter;
    }

    void EndRow()
    {
        m_y += m_rowHeight;
        m_rowHeight = 0;
        m_column = 0;
    }

    void NextColumn(int row, Section &section, qsizetype contentsBefore, Occurrence &occ)
    {
        if (m_column + 1 < m_columns) {
            ++m_column;
            m_y = m_bandTop;
            if (RepeatInColumn(row))
                occ = Measure(section);
            return;
        }
        NewPage(row);
        Moved(section, contentsBefore, occ);
    }

    // The open group headers that repeat on every column print again at the top of a new
    // column of the page; true when one did (its handler may have changed what follows).
    bool RepeatInColumn(int row)
    {
        bool any = false;
        for (int g = 0; g < m_open && g < int(m_def.groups.size()); ++g) {
            Section &header = m_def.groups[g].header;
            if ((header.repeat == GroupRepeat::OnColumn || header.repeat == GroupRepeat::All) &&
                m_groupField.at(g) != -2) {
                Emit(header, row, true, m_column * m_columnPitch);
                any = true;
            }
        }
        return any;
    }

    // Formatted for the page before: its page number, page totals and contents entries move on.
    void Moved(Section &section, qsizetype contentsBefore, Occurrence &occ)
    {
        const int page = int(m_doc.pages.size());
        for (int i = 0; i < section.controls.size(); ++i) {
            Control &c = section.controls[i];
            if (c.pageField == PageField::PageNumber)
                c.text = m_def.formatter(page, c.outputFormat);
            else if (c.summaryType == SummaryType::PageTotal)
                for (const SummarySlot &s : m_summaries)
                    if (s.section == &section && s.control == i)
                        c.text = m_def.formatter(Result(s), c.outputFormat);
        }
        for (qsizetype i = contentsBefore; i < m_doc.contents.size(); ++i)
            m_doc.contents[i].page = page - 1;
        occ = Measure(section);
    }

    void Emit(Section &section, int row, bool repeated, double x = 0)
    {
        Format(section, row, repeated);
        if (!section.visible)
            return;
        Occurrence o = Measure(section);
        Put(section, o, x);
    }

    void Put(const Section &section, const Occurrence &occ, double x)
    {
        if (!section.visible)
            return;
        Draw(section, occ, x);
        m_y += occ.height;
    }

    static bool IsText(const Control &c) { return c.kind == ControlKind::Label || c.kind == ControlKind::Field; }

    // `boundRow` at 0 or above measures the bound fields with that row's values instead of
    // the texts they hold.
    Occurrence Measure(const Section &section, int boundRow = -1) const
    {
        Occurrence o;
        o.height = section.height;
        for (int i = 0; i < section.controls.size(); ++i) {
            const Control &c = section.controls.at(i);
            if (!c.visible)
                continue;
            Piece p {i, c.rect, {}, 0};
            const QString text = boundRow >= 0 ? BoundText(c, boundRow) : c.text;
            if (section.canGrow && IsText(c) && c.angle == 0 && c.pageField != PageField::PageCount &&
                !text.isEmpty()) {
                const QStringList lines = WrapText(text, c.font, c.rect.width(), m_def.textMeasure);
                if (lines.size() > 1) {
                    p.lineHeight = m_def.textMeasure.lineHeight(c.font);
                    p.lines = lines;
                    const double need = lines.size() * p.lineHeight;
                    if (need > p.rect.height()) {
                        p.rect.setHeight(need);
                        o.grown = true;
                    }
                }
            }
            o.pieces.append(std::move(p));
        }
        if (o.grown)
            for (const Piece &p : std::as_const(o.pieces))
                o.height = std::max(o.height, p.rect.bottom());
        return o;
    }

    QString BoundText(const Control &c, int row) const
    {
        if (c.kind != ControlKind::Field || c.summaryType != SummaryType::None || c.pageField != PageField::None)
            return c.text;
        const int f = FieldIndex(c.dataField);
        if (f == -2)
            return c.text;
        return m_def.formatter(f >= 0 && row < m_data.RecordCount() ? m_data.At(row, f) : QVariant(), c.outputFormat);
    }

    // Cuts an occurrence `cut` twips from its top: what lies above stays in `occ`, the rest,
    // moved up, goes to `rest`; a wrapped text is cut between its lines, any other control
    // that crosses the cut goes whole to the rest. False when nothing would be left above.
    static bool Split(Occurrence &occ, double cut, Occurrence *rest)
    {
        Occurrence above;
        rest->grown = true;
        double restBottom = 0;
        for (Piece &p : occ.pieces) {
            if (p.rect.bottom() <= cut + 0.5) {
                above.pieces.append(p);
                continue;
            }
            if (p.rect.top() >= cut) {
                Piece q = p;
                q.rect.translate(0, -cut);
                restBottom = std::max(restBottom, q.rect.bottom());
                rest->pieces.append(q);
                continue;
            }
            const qsizetype k = p.lineHeight > 0 ? qsizetype((cut - p.rect.top()) / p.lineHeight) : 0;
            Piece q = p;
            q.rect.moveTop(0);
            if (k >= 1 && k < p.lines.size()) {
                Piece top = p;
                top.lines = p.lines.mid(0, k);
                top.rect.setHeight(k * p.lineHeight);
                above.pieces.append(top);
                q.lines = p.lines.mid(k);
                q.rect.setHeight(q.lines.size() * p.lineHeight);
            }
            restBottom = std::max(restBottom, q.rect.bottom());
            rest->pieces.append(q);
        }
        if (above.pieces.isEmpty() || rest->pieces.isEmpty())
            return false;
        rest->height = std::max(restBottom, occ.height - cut);
        above.height = cut;
        above.grown = true;
        occ = std::move(above);
        return true;
    }

    void Format(Section &section, int row, bool repeated)
    {
        const int page = int(m_doc.pages.size());
        for (int i = 0; i < section.controls.size(); ++i) {
            Control &c = section.controls[i];
            if (c.pageField == PageField::PageNumber) {
                c.text = m_def.formatter(page, c.outputFormat);
                continue;
            }
            if (c.summaryType != SummaryType::None) {
                for (const SummarySlot &s : m_summaries)
                    if (s.section == &section && s.control == i)
                        c.text = m_def.formatter(Result(s), c.outputFormat);
                continue;
            }
            // A repeated header shows its group's first occurrence as the handlers left it.
            if (repeated || (c.kind != ControlKind::Field && c.kind != ControlKind::CheckBox))
                continue;
            const int f = FieldIndex(c.dataField);
            if (f == -2)
                continue;
            const QVariant value = (f >= 0 && row < m_data.RecordCount()) ? m_data.At(row, f) : QVariant();
            if (c.kind == ControlKind::CheckBox) {
                const QString t = Recordset::ToText(value).trimmed();
                c.checked = !t.isEmpty() && t != QLatin1String("0") &&
                    t.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
            } else {
                c.text = m_def.formatter(value, c.outputFormat);
            }
        }
        if (!section.onFormat)
            return;
        FormatEvent event {section, m_data, row, repeated, page, {}};
        event.addContents = [this, page](const QString &path) { m_doc.contents.append({path, page - 1}); };
        section.onFormat(event);
    }

    void Draw(const Section &section, const Occurrence &occ, double x)
    {
        Page &page = m_doc.pages.last();
        const QPointF origin(m_def.margins.left() + x, m_y);
        for (const Piece &piece : occ.pieces) {
            const Control &c = section.controls.at(piece.control);
            PageItem item;
            item.rect = piece.rect.translated(origin);
            item.font = c.font;
            item.alignment = c.alignment;
            item.verticalCenter = c.verticalCenter;
            item.foreColor = c.foreColor;
            item.backColor = c.backColor;
            item.opaque = c.opaque;
            item.border = c.border;
            item.pageField = c.pageField;
            item.angle = c.angle;
            const bool countLater = c.pageField == PageField::PageCount;
            switch (c.kind) {
            case ControlKind::Line:
                item.kind = PageItem::Kind::Line;
                item.line = c.line.translated(origin);
                item.lineWeight = c.lineWeight;
                break;
            case ControlKind::Image:
                // An empty picture still shows the frame its control was given.
                if (c.picture.isNull() && c.border.IsEmpty())
                    continue;
                item.kind = PageItem::Kind::Image;
                item.image = c.picture;
                item.sizeMode = c.sizeMode;
                item.pictureAlignment = c.pictureAlignment;
                break;
            case ControlKind::CheckBox:
                item.kind = PageItem::Kind::CheckBox;
                item.checked = c.checked;
                break;
            default:
                item.kind = PageItem::Kind::Text;
                // Known only once the last page is: empty on the pages shown meanwhile.
                if (!piece.lines.isEmpty()) {
                    item.text = piece.lines.join(QLatin1Char('\n'));
                    item.wrapped = true;
                } else {
                    item.text = countLater ? QString() : c.text;
                }
                break;
            }
            page.items.append(std::move(item));
        }
    }

    void FillPageCount()
    {
        const QString count = QString::number(m_doc.pages.size());
        for (Page &p : m_doc.pages)
            for (PageItem &item : p.items)
                if (item.pageField == PageField::PageCount)
                    item.text = count;
    }

    ReportDefinition &m_def;
    const Recordset &m_data;
    const PageReady &m_pageReady;
    ReportDocument m_doc;
    std::vector<SummarySlot> m_summaries;
    QList<int> m_groupField; // -2: level without a field (not grouping)
    mutable QHash<QString, int> m_fields;
    double m_bodyTop = 0;
    double m_bodyBottom = 0;
    double m_y = 0;
    bool m_hasBody = false;
    bool m_pageBreak = false; // the last section asked for a new page after it
    int m_open = 0; // group levels whose header has printed and whose group goes on
    int m_pendingRow = -1; // the detail row being placed
    // Columns of the detail: how many, their pitch, the one being filled, the top of the
    // band they share, the lowest point any reached, the height of the row across.
    int m_columns = 1;
    double m_columnPitch = 0;
    int m_column = 0;
    double m_bandTop = 0;
    double m_bandBottom = 0;
    double m_rowHeight = 0;
    bool m_columnBreak = false;
};

} // namespace

ReportDocument RunReport(ReportDefinition &definition, const Recordset &data, const PageReady &pageReady)
{
    return Layout(definition, data, pageReady).Run();
}

QStringList ReportDocument::PageTexts(int page) const
{
    QList<const PageItem *> texts;
    for (const PageItem &item : pages.at(page).items)
        if (item.kind == PageItem::Kind::Text && !item.text.isEmpty())
            texts.append(&item);
    std::stable_sort(texts.begin(), texts.end(), [](const PageItem *a, const PageItem *b) {
        if (qRound(a->rect.top()) != qRound(b->rect.top()))
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QStringList out;
    for (const PageItem *item : texts)
        out.append(item->text);
    return out;
}

Report::~Report() = default;

ReportDocument Report::RunShowingPages(const PageReady &)
{
    return Run();
}

} // namespace report
