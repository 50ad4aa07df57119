#include "XmlDocument.h"

#include "SafeFile.h"

#include <QHash>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <algorithm>
#include <optional>

TXMLNode *TXMLNode::ChildNamed(const QString &name) const
{
    for (const auto &child : FChildren)
        if (child->FName == name)
            return child.get();
    return nullptr;
}

QString TXMLNode::ChildText(const QString &name) const
{
    const TXMLNode *child = ChildNamed(name);
    return child ? child->FText : QString();
}

void TXMLNode::SetChildText(const QString &name, const QString &text)
{
    TXMLNode *child = ChildNamed(name);
    if (!child)
        child = AppendChild(name);
    child->FText = text;
}

TXMLNode *TXMLNode::AppendChild(const QString &name)
{
    FChildren.push_back(std::make_unique<TXMLNode>(name));
    return FChildren.back().get();
}

TXMLNode *TXMLNode::InsertChild(int index, const QString &name)
{
    index = std::clamp(index, 0, ChildCount());
    auto it = FChildren.insert(FChildren.begin() + index, std::make_unique<TXMLNode>(name));
    return it->get();
}

namespace {

// What a reference to each declared entity expands to, in characters, from
// the replacement texts the reader keeps. Counted generously: the text of a
// reference to a name that is not declared counts as it stands, a name
// declared twice counts both texts, and an entity that reaches itself
// counts as past any limit.
class TExpansions {
public:
    TExpansions(const QXmlStreamEntityDeclarations &declarations, qint64 limit);
    // Past the limit as limit + 1; 0 for a name not declared (a predefined
    // entity, or one the reader reports without expanding).
    qint64 Of(QStringView name);

private:
    struct TEntity {
        QString text;
        qint64 literal = 0;
        std::vector<TEntity *> references;
        qint64 size = -1; // not yet known
    };
    static constexpr qint64 Open = -2; // being counted, further up the chain

    qint64 Size(TEntity *entity);

    qint64 FOver;
    // Keyed by views into the declarations, which the reader keeps while it
    // stands at the document type definition, as long as these are counted.
    QHash<QStringView, TEntity> FEntities;
};

// Calls found(name) for each "&name;" in text, skipping character
// references; returns false as soon as found does. With markup set, comments,
// CDATA sections and processing instructions are skipped as the reader skips
// them.
template <typename TFound> bool ForEachReference(QStringView text, bool markup, TFound found)
{
    const auto skipTo = [&](qsizetype from, QStringView end) {
        const qsizetype at = text.indexOf(end, from);
        return at < 0 ? text.size() : at + end.size();
    };
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (markup && c == u'<') {
            const QStringView rest = text.sliced(i);
            if (rest.startsWith(u"<!--"))
                i = skipTo(i + 4, u"-->");
            else if (rest.startsWith(u"<![CDATA["))
                i = skipTo(i + 9, u"]]>");
            else if (rest.startsWith(u"<?"))
                i = skipTo(i + 2, u"?>");
            else
                ++i;
            continue;
        }
        ++i;
        if (c != u'&')
            continue;
        qsizetype end = i;
        while (end < text.size() && !QStringView(u" \t\r\n&<>\"';%").contains(text[end]))
            ++end;
        if (end == text.size() || text[end] != u';' || end == i)
            continue;
        if (text[i] != u'#' && !found(text.sliced(i, end - i)))
            return false;
        i = end + 1;
    }
    return true;
}

TExpansions::TExpansions(const QXmlStreamEntityDeclarations &declarations, qint64 limit)
    : FOver(limit + 1)
{
    for (const QXmlStreamEntityDeclaration &declaration : declarations) {
        TEntity &entity = FEntities[declaration.name()];
        if (!entity.text.isEmpty())
            entity.text += u'\n'; // so that two texts cannot join into a reference
        entity.text += declaration.value();
    }
    // The hash is complete, so pointers into it stay valid from here on.
    for (TEntity &entity : FEntities) {
        entity.literal = entity.text.size();
        ForEachReference(entity.text, false, [&](QStringView name) {
            const auto it = FEntities.find(name);
            if (it != FEntities.end()) {
                entity.literal -= name.size() + 2;
                entity.references.push_back(&*it);
            }
            return true;
        });
        entity.text.clear();
    }
}

qint64 TExpansions::Of(QStringView name)
{
    const auto it = FEntities.find(name);
    return it == FEntities.end() ? 0 : Size(&*it);
}

// Depth first without recursion: a chain of declarations may be as long as
// the document allows.
qint64 TExpansions::Size(TEntity *entity)
{
    if (entity->size >= 0)
        return entity->size;
    struct TFrame {
        TEntity *entity;
        size_t next;
        qint64 sum;
    };
    std::vector<TFrame> stack{{entity, 0, entity->literal}};
    entity->size = Open;
    while (!stack.empty()) {
        TFrame &frame = stack.back();
        if (frame.sum < FOver && frame.next < frame.entity->references.size()) {
            TEntity *child = frame.entity->references[frame.next++];
            if (child->size == Open)
                frame.sum = FOver;
            else if (child->size >= 0)
                frame.sum = std::min(FOver, frame.sum + child->size);
            else {
                child->size = Open;
                stack.push_back({child, 0, child->literal});
            }
            continue;
        }
        const qint64 size = std::min(FOver, frame.sum);
        frame.entity->size = size;
        stack.pop_back();
        if (!stack.empty())
            stack.back().sum = std::min(FOver, stack.back().sum + size);
    }
    return entity->size;
}

// What every entity reference in the document after the reader's position
// adds, or more than the limit.
qint64 ExpansionAhead(const QXmlStreamReader &reader, const QString &text, qint64 limit)
{
    TExpansions expansions(reader.entityDeclarations(), limit);
    qint64 total = 0;
    const qsizetype from = qsizetype(std::min(qint64(text.size()), reader.characterOffset()));
    ForEachReference(QStringView(text).sliced(from), true, [&](QStringView name) {
        total += expansions.Of(name);
        return total <= limit;
    });
    return total;
}

// The reader reports an entity past its expansion limit only as a
// well-formedness error; its wording, in the language of the moment, tells
// the two apart.
bool IsExpansionError(const QXmlStreamReader &reader)
{
    if (reader.error() != QXmlStreamReader::NotWellFormedError)
        return false;
    QXmlStreamReader probe(QByteArrayLiteral("<!DOCTYPE a [<!ENTITY e \"eeee\">]><a>&e;</a>"));
    probe.setEntityExpansionLimit(0);
    while (!probe.atEnd())
        probe.readNext();
    return probe.errorString() == reader.errorString();
}

// The document as the reader decoded it: the declared encoding, else the one
// its first bytes show, else UTF-8.
std::optional<QString> Decode(const QByteArray &bytes, QStringView declared)
{
    QStringDecoder decoder =
        declared.isEmpty()
            ? QStringDecoder(
                  QStringConverter::encodingForData(bytes, u'<').value_or(QStringConverter::Utf8))
            : QStringDecoder(declared.toLatin1().constData());
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    if (text.startsWith(QChar::ByteOrderMark))
        text.remove(0, 1);
    return text;
}

} // namespace

void TXMLDocument::Activate()
{
    if (FActive)
        return;
    QString problem;
    const std::optional<QByteArray> bytes =
        SafeFile::Read(FFileName, SafeFile::LibraryLimit, &problem);
    if (!bytes)
        throw EXMLDocError(SafeFile::CannotRead(FFileName, problem));
    LoadFromBytes(*bytes);
}

void TXMLDocument::LoadFromBytes(const QByteArray &bytes)
{
    FRoot.reset();
    if (bytes.size() > SafeFile::LibraryLimit)
        throw EXMLDocError(
            QStringLiteral("符号库文件“%1”太大（上限 %2 MB）")
                .arg(FFileName, QString::number(SafeFile::LibraryLimit / SafeFile::MiB)));
    QXmlStreamReader reader(bytes);
    QString encoding;
    if (Parse(reader, nullptr, &encoding) == TParse::Done)
        return;
    // Entities are declared: the document is read again from the decoded
    // text, so that what is counted is exactly what the reader then reads.
    const std::optional<QString> text = Decode(bytes, encoding);
    if (!text)
        throw EXMLDocError(
            QStringLiteral("符号库文件“%1”的内容不是有效的 %2 编码")
                .arg(FFileName, encoding.isEmpty() ? QStringLiteral("UTF-8") : encoding));
    QXmlStreamReader decoded(*text);
    Parse(decoded, &*text, &encoding);
}

TXMLDocument::TParse TXMLDocument::Parse(QXmlStreamReader &reader, const QString *text,
                                         QString *encoding)
{
    const auto fail = [&](const QString &what, const QString &why = QString()) {
        throw EXMLDocError(QStringLiteral("符号库文件“%1”%2（第 %3 行，第 %4 列）%5")
                               .arg(FFileName, what, QString::number(reader.lineNumber()),
                                    QString::number(reader.columnNumber()), why));
    };
    const QString expansionPast = QStringLiteral("符号库文件“%1”中的实体展开超过了上限 %2 个字符")
                                      .arg(FFileName, QString::number(EntityExpansionLimit));
    // Nothing may grow while the document type definition is read; the
    // references in the document proper are counted at its end.
    reader.setEntityExpansionLimit(0);
    bool counted = false;
    std::unique_ptr<TXMLNode> root;
    std::vector<TXMLNode *> open;
    int elements = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            *encoding = reader.documentEncoding().toString();
            break;
        case QXmlStreamReader::DTD:
            if (reader.entityDeclarations().isEmpty())
                break;
            if (!text)
                return TParse::NeedsText;
            if (ExpansionAhead(reader, *text, EntityExpansionLimit) > EntityExpansionLimit)
                throw EXMLDocError(expansionPast);
            // Counted generously, so the reader's own count stays within.
            reader.setEntityExpansionLimit(int(EntityExpansionLimit));
            counted = true;
            break;
        case QXmlStreamReader::StartElement: {
            // The tree is built and freed recursively: the depth is bounded.
            if (int(open.size()) >= DepthLimit)
                fail(QStringLiteral("中的元素嵌套超过了上限 %1 层").arg(DepthLimit));
            if (++elements > ElementLimit)
                fail(QStringLiteral("中的元素超过了上限 %1 个").arg(ElementLimit));
            const QString name = reader.name().toString();
            TXMLNode *node = open.empty() ? (root = std::make_unique<TXMLNode>(name)).get()
                                          : open.back()->AppendChild(name);
            node->SetPosition(int(reader.lineNumber()), int(reader.columnNumber()));
            open.push_back(node);
            break;
        }
        case QXmlStreamReader::EndElement:
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            if (!open.empty() && !reader.isWhitespace())
                open.back()->AppendText(reader.text().toString());
            break;
        default:
            break;
        }
    }
    // A document that holds no element at all is an empty document.
    const bool empty = !root && reader.error() == QXmlStreamReader::PrematureEndOfDocumentError;
    if (reader.hasError() && !empty) {
        if (IsExpansionError(reader)) {
            if (counted)
                throw EXMLDocError(expansionPast);
            fail(QStringLiteral("的文档类型定义中展开了实体"),
                 QStringLiteral("；实体只能在正文中使用"));
        }
        throw EXMLDocError(QStringLiteral("%1: %2 (line %3, column %4)")
                               .arg(FFileName, reader.errorString(),
                                    QString::number(reader.lineNumber()),
                                    QString::number(reader.columnNumber())));
    }
    FRoot = std::move(root);
    FActive = true;
    return TParse::Done;
}

TXMLNode *TXMLDocument::CreateDocumentElement(const QString &name)
{
    FRoot = std::make_unique<TXMLNode>(name);
    return FRoot.get();
}
