#pragma once
// The transport export ("Collect for Output"): a copy of the project in a folder, with
// every local file it refers to copied into "textures" beside it and the copy's
// references pointed at those copies. The open project is never changed.

#include <map>
#include <set>

#include "foundation/string_w.h"

class CPlAppearance;
class CPlPart;
class CPlProject;
class IPlAppHelperCallback;

// Copies referenced files into one texture folder and rewrites the references.
class CPlTransportCollector {
public:
    // projectPath: the open project's file ("/" separators), empty for one never saved.
    CPlTransportCollector(IPlAppHelperCallback& helper, const CPlStringW& projectPath,
                          const CPlStringW& texturesFolder);

    // One reference: "www." gains "http://"; an existing local file is copied into the
    // texture folder and the reference becomes the copy's path. Two different files of
    // one name get distinct names there; a file already in place is not copied onto
    // itself.
    void Rewrite(CPlStringW& reference);
    // Every reference of the project, floors first, then attachments and the ground.
    void RewriteProject(CPlProject& copy);
    // Number of files copied (or found already in place) so far.
    int FileCount() const { return static_cast<int>(m_targets.size()); }

private:
    void RewriteAppearance(CPlAppearance& appearance, bool secondFile);
    void RewritePart(CPlPart& part);
    CPlStringW SourcePath(const CPlStringW& reference) const;
    CPlStringW TargetName(const CPlStringW& source);

    IPlAppHelperCallback& m_helper;
    CPlStringW m_projectFolder;  // ends with "/", empty for a project never saved
    CPlStringW m_texturesFolder;  // no trailing "/"
    std::map<CPlStringW, CPlStringW> m_targets;  // source path -> file name in the folder
    std::set<CPlStringW> m_usedNames;  // in capitals
};

// The file name of the project copy: the project's own, "Project.mvp" for one never saved.
CPlStringW TransportProjectFileName(const CPlStringW& projectPath);

enum class EPlTransportResult {
    Refused,  // the folder text was refused; the error was shown
    Kept,  // an existing copy was not to be overwritten
    Written,  // the copy was saved
    Failed,  // the copy could not be written; the error was shown
};

// The OK button's work; the refusal and the overwrite question go through the helper's
// message box.
EPlTransportResult ExportForTransport(const CPlProject& project, const CPlStringW& projectPath,
                                      const CPlStringW& folderText, IPlAppHelperCallback& helper);

// The error box of a refused output folder (the web page's and the transport's).
void ShowIllegalFolderMessage(IPlAppHelperCallback& helper);
// The question whether an existing page (or copy) may be overwritten; true for Yes.
bool AskOverwriteExisting(IPlAppHelperCallback& helper);
