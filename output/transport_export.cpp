#include "output/transport_export.h"

#include <filesystem>
#include <memory>

#include "document/appearance.h"
#include "project/floor.h"
#include "project/project.h"
#include "foundation/app_helper.h"
#include "foundation/file_refs.h"
#include "foundation/localize.h"
#include "objects/part.h"
#include "output/web_export.h"

CPlTransportCollector::CPlTransportCollector(IPlAppHelperCallback& helper, const CPlStringW& projectPath,
                                             const CPlStringW& texturesFolder)
    : m_helper(helper), m_projectFolder(projectPath.BackslashesToSlashes().ExtractFolder()),
      m_texturesFolder(texturesFolder)
{
    while (m_texturesFolder.Length() > 1 && m_texturesFolder.CharAt(m_texturesFolder.Length() - 1) == u'/')
        m_texturesFolder = m_texturesFolder.Left(m_texturesFolder.Length() - 1);
}

CPlStringW CPlTransportCollector::SourcePath(const CPlStringW& reference) const
{
    const CPlStringW path = reference.BackslashesToSlashes();
    if (IsAbsolutePath(path))
        return path;
    if (!m_projectFolder.IsEmpty())
        return m_projectFolder + path;
    std::error_code error;
    const std::filesystem::path base = std::filesystem::current_path(error);
    const std::u16string folder = error ? std::u16string() : base.u16string();
    return CPlStringW(folder).BackslashesToSlashes() + u"/" + path;
}

CPlStringW CPlTransportCollector::TargetName(const CPlStringW& source)
{
    auto known = m_targets.find(source);
    if (known != m_targets.end())
        return known->second;
    const CPlStringW fileName = source.ExtractFileName();
    CPlStringW name = fileName;
    // Two files of one name from different folders: the later ones get "_2", "_3"
    // before the extension.
    const int dot = static_cast<int>(fileName.rfind(u'.'));
    const CPlStringW stem = dot > 0 ? fileName.Left(dot) : fileName;
    const CPlStringW extension = dot > 0 ? fileName.Mid(dot) : CPlStringW();
    for (int n = 2; m_usedNames.count(name.Upper()) != 0; ++n)
        name = stem + u"_" + CPlStringW(n) + extension;
    m_usedNames.insert(name.Upper());
    m_targets.emplace(source, name);
    return name;
}

void CPlTransportCollector::Rewrite(CPlStringW& reference)
{
    if (reference.IsEmpty())
        return;
    if (reference.Left(4) == u"www.")
        reference = u"http://" + reference;
    const CPlStringW source = SourcePath(reference);
    // Only files: a folder, a web address or a missing file keeps its reference.
    if (!m_helper.FileExists(source) || m_helper.DirectoryExists(source))
        return;
    const bool known = m_targets.count(source) != 0;
    const CPlStringW target = m_texturesFolder + u"/" + TargetName(source);
    // A file that could not be copied keeps its reference, so that the copy still finds it
    // on this machine.
    if (!known && source != target && !m_helper.CopyFile(source, target)) {
        m_targets.erase(source);
        return;
    }
    reference = target;
}

void CPlTransportCollector::RewriteAppearance(CPlAppearance& appearance, bool secondFile)
{
    Rewrite(appearance.texture);
    if (secondFile)
        Rewrite(appearance.texture2);
}

void CPlTransportCollector::RewritePart(CPlPart& part)
{
    if (!part.Present)
        return;
    RewriteAppearance(part.AppearFill, true);
    RewriteAppearance(part.AppearFront.Edit(), true);
    Rewrite(part.OverlayTexture);
    Rewrite(part.FileLink);
    Rewrite(part.WrlProto);
    Rewrite(part.SoundClip);
    for (CPlPart& member : part.SubParts)
        RewritePart(member);
}

void CPlTransportCollector::RewriteProject(CPlProject& copy)
{
    for (auto& floor : copy.Floors) {
        RewriteAppearance(floor->FloorAppear, false);
        RewriteAppearance(floor->Walls3DAppear, false);
        RewriteAppearance(floor->WallExtAppear, false);
        for (auto& room : floor->FloorPlanDef.Items) {
            RewriteAppearance(room.FloorAppear, false);
            RewriteAppearance(room.WallsAppear, false);
        }
        for (CPlAppearance& appearance : floor->RoomWalls.appearances)
            RewriteAppearance(appearance, false);
        for (CPlPart& part : floor->Parts)
            RewritePart(part);
    }
    for (auto& item : copy.Attachments.Items)
        Rewrite(item.File);
    RewriteAppearance(copy.GroundAppear, false);
}

CPlStringW TransportProjectFileName(const CPlStringW& projectPath)
{
    const CPlStringW name = projectPath.BackslashesToSlashes().ExtractFileName();
    return name.IsEmpty() ? CPlStringW(u"Project.mvp") : name;
}

void ShowIllegalFolderMessage(IPlAppHelperCallback& helper)
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    helper.ShowMessageBox(texts.GetMessageText(85, u"Folder name contains illegal characters (/*?<>|)."),
                          texts.GetMessageText(34, u"Error"), kPlMsgOk | kPlMsgIconError, nullptr);
}

bool AskOverwriteExisting(IPlAppHelperCallback& helper)
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const CPlStringW question =
        texts.GetMessageText(86, u"The page already exists in this directory.\\nDo you want to overwrite it?")
            .ReplaceAll(u"\\n", u"\n");
    return helper.ShowMessageBox(question, texts.GetMessageText(33, u"Warning"), kPlMsgYesNo | kPlMsgIconQuestion,
                                 nullptr)
        == kPlMsgResultYes;
}

EPlTransportResult ExportForTransport(const CPlProject& project, const CPlStringW& projectPath,
                                      const CPlStringW& folderText, IPlAppHelperCallback& helper)
{
    CPlStringW folder = folderText.BackslashesToSlashes();
    if (!IsAcceptableOutputFolder(folder)) {
        ShowIllegalFolderMessage(helper);
        return EPlTransportResult::Refused;
    }
    helper.CreateFolderPath(folder);
    const CPlStringW fileName = TransportProjectFileName(projectPath);
    if (folder.CharAt(folder.Length() - 1) != u'/')
        folder += u'/';
    const CPlStringW texturesFolder = folder + u"textures";
    helper.CreateFolderPath(texturesFolder);
    const CPlStringW target = folder + fileName;
    if (helper.FileExists(target) && !AskOverwriteExisting(helper))
        return EPlTransportResult::Kept;

    auto copy = std::make_unique<CPlProject>();
    project.CopyTo(*copy);
    CPlTransportCollector collector(helper, projectPath, texturesFolder);
    collector.RewriteProject(*copy);
    const bool written = copy->Save(target, false);
    copy.reset();
    helper.RemoveFolder(texturesFolder);
    if (!written) {
        const CPlLocalize& texts = *CPlLocalize::GetInstance();
        helper.ShowMessageBox(CPlStringW(u"The project could not be written to:\n") + target,
                              texts.GetMessageText(34, u"Error"), kPlMsgOk | kPlMsgIconError, nullptr);
        return EPlTransportResult::Failed;
    }
    return EPlTransportResult::Written;
}
