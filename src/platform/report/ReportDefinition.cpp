/*
 * Builds the parts of a report definition that need code: the five fixed sections named and typed,
 * default summary accumulators, text measuring and wrapping for growing sections, and the paper
 * size in twips. A new ReportDefinition gets a formatter that prints plain text and a factory that
 * gives each summary control a DefaultAccumulator for its function. An accumulator takes values
 * with Add, answers with Result and is cleared with Reset between ranges. WrapText measures
 * through a TextMeasure such as FontTextMeasure, which sizes fonts with TwipsFont.
 */
#include "platform/report/ReportDefinition.h"

#include "platform/db/Recordset.h"
#include "platform/system/FontFamilies.h"

#include <QFontMetricsF>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace report {

bool Border::IsEmpty() const
{
    return top.style == Qt::NoPen && bottom.style == Qt::NoPen && left.style == Qt::NoPen && right.style == Qt::NoPen;
}

QFont DefaultFont()
{
    QFont font(MetricFontFamily(QStringLiteral("Arial")));
    font.setPointSizeF(8);
    return font;
}

Control *Section::Find(const QString &controlName)
{
    for (Control &c : controls)
        if (c.name == controlName)
            return &c;
    return nullptr;
}

const Control *Section::Find(const QString &controlName) const
{
    // The search only reads, so casting away const just shares the loop with the non-const
    // overload.
    return const_cast<Section *>(this)->Find(controlName);
}

Control &Section::Add(const Control &control)
{
    controls.append(control);
    // The reference points into the list and can be invalidated by a later append.
    return controls.last();
}

SummaryAccumulator::~SummaryAccumulator() = default;

namespace {

class DefaultAccumulator : public SummaryAccumulator
{
public:
    explicit DefaultAccumulator(SummaryFunc func)
        : m_func(func)
    {
    }

    void Add(const QVariant &value) override
    {
        // A null value counts for nothing, not even for Count.
        if (value.isNull())
            return;
        const QString text = Recordset::ToText(value);
        // Count takes every non-null value, number or not; DistinctCount keys on the untrimmed
        // text, so "5" and " 5" count as two.
        ++m_count;
        if (m_func == SummaryFunc::DistinctCount) {
            m_distinct.insert(text);
            return;
        }
        bool ok = false;
        const double x = text.trimmed().toDouble(&ok);
        // A text that is not a number stops here, having counted only for Count.
        if (!ok)
            return;
        if (m_func == SummaryFunc::DistinctSum) {
            // DistinctSum adds each trimmed number text once: 5, 5, 7 sums to 12, but "5" and
            // "5.0" both count.
            if (m_distinct.contains(text.trimmed()))
                return;
            m_distinct.insert(text.trimmed());
        }
        m_sum += x;
        m_min = std::min(m_min, x);
        m_max = std::max(m_max, x);
        ++m_numbers;
        // Welford's running mean and squares: no cancellation on large amounts.
        const double delta = x - m_mean;
        m_mean += delta / double(m_numbers);
        // Worked through 2 then 4: the mean goes 2, 3 and the squares 0, 2, so Variance is 2 / 1 =
        // 2 and VarianceP 2 / 2 = 1.
        m_squares += delta * (x - m_mean);
    }

    QVariant Result() const override
    {
        switch (m_func) {
        case SummaryFunc::Sum: return m_sum;
        // The average is taken from the sum, not from the running mean.
        case SummaryFunc::Average: return m_numbers ? QVariant(m_sum / m_numbers) : QVariant();
        case SummaryFunc::Count: return m_count;
        case SummaryFunc::Minimum: return m_numbers ? QVariant(m_min) : QVariant();
        case SummaryFunc::Maximum: return m_numbers ? QVariant(m_max) : QVariant();
        // A sample variance needs two numbers; with one the result is null.
        case SummaryFunc::Variance: return m_numbers > 1 ? QVariant(m_squares / double(m_numbers - 1)) : QVariant();
        case SummaryFunc::VarianceP: return m_numbers ? QVariant(m_squares / double(m_numbers)) : QVariant();
        case SummaryFunc::StdDev:
            return m_numbers > 1 ? QVariant(std::sqrt(m_squares / double(m_numbers - 1))) : QVariant();
        case SummaryFunc::StdDevP: return m_numbers ? QVariant(std::sqrt(m_squares / double(m_numbers))) : QVariant();
        case SummaryFunc::DistinctSum: return m_sum;
        case SummaryFunc::DistinctCount: return qint64(m_distinct.size());
        }
        // A code outside the enumeration answers null.
        return {};
    }

    void Reset() override
    {
        // Back to the state of a new accumulator, so minimum and maximum start from infinities
        // again.
        m_sum = m_mean = m_squares = 0;
        m_count = m_numbers = 0;
        m_min = std::numeric_limits<double>::infinity();
        m_max = -std::numeric_limits<double>::infinity();
        m_distinct.clear();
    }

private:
    SummaryFunc m_func;
    double m_sum = 0;
    double m_mean = 0;
    double m_squares = 0;
    qint64 m_count = 0;
    qint64 m_numbers = 0;
    double m_min = std::numeric_limits<double>::infinity();
    double m_max = -std::numeric_limits<double>::infinity();
    QSet<QString> m_distinct;
};

void InitSection(Section &s, const QString &name, SectionKind kind)
{
    s.name = name;
    s.kind = kind;
}

} // namespace

QFont TwipsFont(const QFont &font)
{
    QFont f(font);
    // A font sized in pixels is read at 0.75 point a pixel: 16 px is 12 pt, which becomes 240 px,
    // never below 1.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
    f.setPixelSize(qMax(1, qRound(points * 20)));
    return f;
}

TextMeasure FontTextMeasure()
{
    // Metrics of the last font asked for: a growing section measures many words in few fonts.
    struct Cache
    {
        QFont font;
        std::optional<QFontMetricsF> metrics;
        const QFontMetricsF &Of(const QFont &f)
        {
            // Metrics are rebuilt only when the font differs from the last one asked for.
            if (!metrics || !(f == font)) {
                font = f;
                metrics.emplace(TwipsFont(f));
            }
            return *metrics;
        }
    };
    // Shared so both functions, and every copy of the returned TextMeasure, use one cache.
    auto cache = std::make_shared<Cache>();
    return {[cache](const QString &text, const QFont &font) { return cache->Of(font).horizontalAdvance(text); },
            [cache](const QFont &font) { return cache->Of(font).lineSpacing(); }};
}

QStringList WrapText(const QString &text, const QFont &font, double width, const TextMeasure &measure)
{
    QStringList lines;
    const auto fits = [&](const QString &t) { return measure.width(t, font) <= width; };
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        for (const QString &word : paragraph.split(QLatin1Char(' '))) {
            // Paragraphs are split on single blanks, so a run of blanks yields empty words and is
            // kept in the line.
            const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (fits(joined)) {
                line = joined;
                continue;
            }
            if (!line.isEmpty())
                lines.append(line);
            line = word;
            // A word wider than the line is cut where it stops fitting, one character at least.
            while (line.size() > 1 && !fits(line)) {
                qsizetype k = 1;
                // k starts at 1, so a single character too wide still takes a line of its own.
                while (k + 1 < line.size() && fits(line.left(k + 1)))
                    ++k;
                lines.append(line.left(k));
                line = line.mid(k);
            }
        }
        // The last line of every paragraph is kept even when empty, which makes an empty text one
        // empty line.
        lines.append(line);
    }
    return lines;
}

std::unique_ptr<SummaryAccumulator> MakeDefaultAccumulator(SummaryFunc func)
{
    return std::make_unique<DefaultAccumulator>(func);
}

ReportDefinition::ReportDefinition()
{
    InitSection(reportHeader, QStringLiteral("ReportHeader"), SectionKind::ReportHeader);
    InitSection(pageHeader, QStringLiteral("PageHeader"), SectionKind::PageHeader);
    InitSection(detail, QStringLiteral("Detail"), SectionKind::Detail);
    InitSection(pageFooter, QStringLiteral("PageFooter"), SectionKind::PageFooter);
    InitSection(reportFooter, QStringLiteral("ReportFooter"), SectionKind::ReportFooter);
    formatter = [](const QVariant &value, const QString &) { return Recordset::ToText(value); };
    accumulatorFactory = [](const Control &c) { return MakeDefaultAccumulator(c.summaryFunc); };
}

QSizeF ReportDefinition::PaperSize() const
{
    // Whole twips from the exact size (A4 is 11906 x 16838), not from whole points.
    const QSizeF mm = pageSize.size(QPageSize::Millimeter);
    // A4's 210 mm gives 210 / 25.4 x 1440 = 11905.5, rounded to 11906.
    QSizeF twips(qRound(mm.width() / 25.4 * 1440), qRound(mm.height() / 25.4 * 1440));
    if (landscape)
        twips.transpose();
    return twips;
}

double ReportDefinition::PrintWidth() const
{
    return PaperSize().width() - margins.left() - margins.right();
}

Section *ReportDefinition::FindSection(const QString &sectionName)
{
    for (Section *s : Sections())
        if (s->name == sectionName)
            return s;
    return nullptr;
}

QList<Section *> ReportDefinition::Sections()
{
    QList<Section *> all {&reportHeader, &pageHeader};
    for (GroupLevel &g : groups)
        all.append(&g.header);
    all.append(&detail);
    for (auto it = groups.rbegin(); it != groups.rend(); ++it)
        all.append(&it->footer);
    all.append(&pageFooter);
    all.append(&reportFooter);
    return all;
}

} // namespace report
