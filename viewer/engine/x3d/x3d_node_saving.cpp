// A node writes itself: DEF name or USE, its type, its items in the order
// they stood in the file, and the IS clauses that tie it to an enclosing
// prototype's interface, in the classic or the XML encoding.
#include "viewer/engine/x3d/x3d_node.h"

#include "viewer/engine/x3d/reading/x3d_interfaces.h"
#include "viewer/engine/x3d/reading/x3d_names.h"

namespace {

// The writer's table of nodes written so far; null for a writer without one.
TX3DNodeNames* WrittenNames(const TX3DWriter& writer)
{
    const auto* names = dynamic_cast<const TX3DWriterNames*>(&writer);
    return names ? &names->NodeNames() : nullptr;
}

bool IsPrototypeNode(const TX3DNode& node)
{
    return node.NodeClass()->InheritsFromClassName("TX3DPrototypeNode");
}

}  // namespace

void TX3DNode::SaveToStream(TX3DWriter& writer)
{
    SaveNodeToStream(writer, "");
    if (writer.Encoding() == TX3DEncoding::xeClassic)
        writer.Writeln();
}

void TX3DNode::ItemsToSave(TX3DFileItemList& items) const
{
    const TX3DNodeRareParts& rare = Rare();
    if (!rare.DeclarationAccessTypes.Empty() && rare.InterfaceDeclarations)
        for (TX3DFileItem* item : *rare.InterfaceDeclarations)
            items.Add(item);
    for (TX3DFileItem* item : rare.Prototypes)
        items.Add(item);
    for (TX3DField* field : m_fields) {
        if (field->ParentInterfaceDeclaration())
            continue;
        items.Add(field);
        if (field->Exposed()) {
            items.Add(field->EventIn());
            items.Add(field->EventOut());
        }
    }
    if (NodeClass()->Vrml1ChildrenSaved())
        for (TX3DNode* child : rare.Vrml1Children)
            items.Add(child);
    for (TX3DEvent* event : m_events)
        if (!event->ParentInterfaceDeclaration())
            items.Add(event);
    for (TX3DFileItem* item : rare.Routes)
        items.Add(item);
    for (TX3DFileItem* item : rare.ImportItems)
        items.Add(item);
    for (TX3DFileItem* item : rare.ExportItems)
        items.Add(item);
    items.SortPositionInParent();
    // A VRML 1.0 child USEd in several places keeps the file position of its
    // last place only, which sorts it away from the others. The children are
    // the only nodes among the items: they take the places the sort gave
    // them in the order of their list, the order of the file, as in VRML 1.0
    // the order is the meaning.
    std::int32_t child = 0;
    for (std::int32_t i = 0; i < items.Count() && child < rare.Vrml1Children.Count(); ++i)
        if (dynamic_cast<TX3DNode*>(items.Items(i)))
            items.Slot(i) = rare.Vrml1Children.Items(child++);
}

void TX3DNode::MakeIsPairs(const TX3DWriter& writer, std::vector<std::pair<std::string, std::string>>& pairs) const
{
    const bool all = writer.Encoding() == TX3DEncoding::xeXml;
    auto add = [&](const TX3DFieldOrEvent* item) {
        const std::string& name = item->NameForVersion(writer);
        if (name.empty())
            return;
        for (int i = 0; i < item->IsClauseNamesCount(); ++i)
            pairs.emplace_back(name, item->IsClauseNames(i));
    };
    for (const TX3DField* field : m_fields) {
        if (!all && field->ParentInterfaceDeclaration())
            continue;
        add(field);
        if (field->Exposed()) {
            add(field->EventIn());
            add(field->EventOut());
        }
    }
    for (const TX3DEvent* event : m_events)
        if (all || !event->ParentInterfaceDeclaration())
            add(event);
}

void TX3DNode::SaveNodeToStream(TX3DWriter& writer, const std::string& containerField)
{
    TX3DNode* source = InstanceSourceNode();
    if (IsPrototypeInstance() && !InstanceLinksTakenOver() && source) {
        // Written as the instance it was expanded from. The name is bound to
        // this node afterwards; met again, the prototype node gets it back
        // for the moment, so that it writes USE.
        TX3DNodeNames* names = WrittenNames(writer);
        if (names && names->ContainsNode(this))
            names->Bind(source, true, NodeName);
        source->SaveNodeToStream(writer, containerField);
        if (names)
            names->Bind(this, true);
        return;
    }
    switch (writer.Encoding()) {
    case TX3DEncoding::xeClassic: SaveClassic(writer); break;
    case TX3DEncoding::xeXml: SaveXml(writer, containerField); break;
    default: throw EInternalError("TX3DNode.SaveToStream Encoding?");
    }
}

void TX3DNode::SaveClassic(TX3DWriter& writer)
{
    TX3DNodeNames* names = WrittenNames(writer);
    if (names && names->ContainsNode(this)) {
        writer.WriteIndent("USE " + NodeName);
        return;
    }
    if (names)
        names->Bind(this, false);
    std::vector<std::pair<std::string, std::string>> pairs;
    MakeIsPairs(writer, pairs);

    writer.WriteIndent("");
    if (!NodeName.empty())
        writer.Write("DEF " + NodeName + " ");
    writer.Writeln(NodeTypeName() + " {");
    writer.IncIndent();
    TX3DFileItemList items(false);
    ItemsToSave(items);
    for (TX3DFileItem* item : items)
        item->SaveToStream(writer);
    for (const auto& [nodeSide, protoSide] : pairs)
        writer.WritelnIndent(Format("%s IS %s", {nodeSide, protoSide}));
    writer.DecIndent();
    writer.WriteIndent("}");
    if (names)
        names->Bind(this, true);
}

void TX3DNode::SaveXml(TX3DWriter& writer, const std::string& containerField)
{
    const bool prototypeNode = IsPrototypeNode(*this);
    const std::string cf = !containerField.empty() && containerField != DefaultContainerField
        ? " containerField=" + EncodeX3DXmlString(containerField)
        : std::string();
    const std::string element = prototypeNode ? std::string("ProtoInstance") : NodeTypeName();
    TX3DNodeNames* names = WrittenNames(writer);
    if (names && names->ContainsNode(this)) {
        writer.WritelnIndent(Format("<%s USE=%s%s />", {element, EncodeX3DXmlString(NodeName), cf}));
        return;
    }
    if (names)
        names->Bind(this, false);
    std::vector<std::pair<std::string, std::string>> pairs;
    MakeIsPairs(writer, pairs);

    writer.WriteIndent("<" + element);
    if (prototypeNode)
        writer.Write(" name=" + EncodeX3DXmlString(NodeTypeName()));
    if (!NodeName.empty())
        writer.Write(" DEF=" + EncodeX3DXmlString(NodeName));
    writer.Write(cf);

    TX3DFileItemList items(false);
    ItemsToSave(items);
    writer.IncIndent();
    bool hasChildren = !pairs.empty();
    for (TX3DFileItem* item : items) {
        const TXmlSaveKind kind = item->XmlSaveKind();
        if (kind == xsNone)
            continue;
        if (kind == xsChildElement || prototypeNode)
            hasChildren = true;
        else
            item->SaveToStream(writer);
    }
    writer.DecIndent();

    if (!hasChildren) {
        writer.Writeln(" />");
    } else {
        writer.Writeln(">");
        writer.IncIndent();
        for (TX3DFileItem* item : items) {
            const TXmlSaveKind kind = item->XmlSaveKind();
            auto* field = dynamic_cast<TX3DField*>(item);
            if (prototypeNode && field && kind != xsNone) {
                // A prototype instance gives its values in fieldValue elements.
                writer.WriteIndent("<fieldValue name=" + EncodeX3DXmlString(field->Name()));
                if (kind == xsChildElement) {
                    writer.Writeln(">");
                    writer.IncIndent();
                    field->SaveToStream(writer);
                    writer.DecIndent();
                    writer.WritelnIndent("</fieldValue>");
                } else {
                    writer.IncIndent();
                    writer.Writeln();
                    writer.WriteIndent("value=");
                    field->FieldSaveToStream(writer, true, true);
                    writer.DecIndent();
                    writer.Writeln(" />");
                }
            } else if (kind == xsChildElement) {
                item->SaveToStream(writer);
            }
        }
        if (!pairs.empty()) {
            writer.WritelnIndent("<IS>");
            writer.IncIndent();
            for (const auto& [nodeSide, protoSide] : pairs)
                writer.WritelnIndent(Format("<connect nodeField=%s protoField=%s />",
                                            {EncodeX3DXmlString(nodeSide), EncodeX3DXmlString(protoSide)}));
            writer.DecIndent();
            writer.WritelnIndent("</IS>");
        }
        writer.DecIndent();
        writer.WritelnIndent("</" + element + ">");
    }
    if (names)
        names->Bind(this, true);
}
