// The base of everything that has a place in a file and writes itself back
// (nodes, fields, events, routes, prototypes, imports, exports), and the
// list that writes items in the order they stood in the source file.
#pragma once

#include "viewer/engine/base/persistent.h"
#include "viewer/engine/base/value_lists.h"

#include <cstdint>
#include <functional>

class TX3DWriter;

// How an item appears in the XML encoding.
enum TXmlSaveKind : std::uint8_t {
    xsNone,  // not written
    xsAttribute,  // an attribute; the writer adds the double quotes
    xsAttributeOwnQuotes,  // an attribute whose value text carries its quotes
    xsChildElement  // a child element
};

class TX3DFileItem : public TNonRefCountedInterfacedPersistent {
public:
    TX3DFileItem() = default;
    TX3DFileItem(const TX3DFileItem&) = delete;
    TX3DFileItem& operator=(const TX3DFileItem&) = delete;

    // Position among the siblings in the file read; -1 when unknown. Kept
    // by the derived classes: a field keeps it after its pointers, where it
    // shares a word with the field's own flags.
    virtual std::int32_t PositionInParent() const = 0;
    virtual void SetPositionInParent(std::int32_t position) = 0;

    virtual void SaveToStream(TX3DWriter& writer) = 0;
    virtual TXmlSaveKind XmlSaveKind() const { return xsChildElement; }

    const char* ClassName() const override { return "TX3DFileItem"; }
};

// A file item that keeps its position in a member of its own (nodes,
// routes, prototypes, declarations, imports, exports).
class TX3DPositionedFileItem : public TX3DFileItem {
public:
    std::int32_t PositionInParent() const final { return m_positionInParent; }
    void SetPositionInParent(std::int32_t position) final { m_positionInParent = position; }

private:
    std::int32_t m_positionInParent = -1;
};

class TX3DFileItemList : public TZidariObjectList<TX3DFileItem> {
public:
    explicit TX3DFileItemList(bool ownsItems) : TZidariObjectList<TX3DFileItem>(ownsItems) { }

    // Stable sort by the comparison (true when a goes before b).
    void Sort(const std::function<bool(const TX3DFileItem* a, const TX3DFileItem* b)>& less);
    // By PositionInParent, ties in list order: items without a source
    // position first, the others in file order.
    void SortPositionInParent();
    // Sorts, then writes every item in order.
    void SaveToStream(TX3DWriter& writer);
};
