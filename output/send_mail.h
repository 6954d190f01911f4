#pragma once
// Sending files by e-mail through the desktop's mail program: xdg-email opens the
// user's compose window with the files attached; the user picks the recipients and
// sends. Where xdg-email is not installed there is no mail system to log on to.

#include <string>
#include <vector>

#include "foundation/string_a.h"
#include "foundation/string_w.h"

class CPlProject;

class CPlSendMail {
public:
    struct tagATTACHMENT {
        CPlStringA path;  // UTF-8
        CPlStringA name;
    };

    // Looks xdg-email up on the search path.
    CPlSendMail();
    virtual ~CPlSendMail();

    // True when there is a mail program to hand the message to.
    bool Logon();
    void Logoff();
    void AddAttachment(const CPlStringW& path, const CPlStringW& displayName);
    // True when the mail program was started; the attachment list is emptied.
    [[nodiscard]] bool Send(const CPlStringW& subject, const CPlStringW& body);

    // The argument vector Send starts.
    std::vector<std::string> CommandLine(const CPlStringW& subject, const CPlStringW& body) const;
    const std::vector<tagATTACHMENT>& Attachments() const { return m_attachments; }

private:
    std::string m_program;  // empty: none found
    bool m_session = false;
    std::vector<tagATTACHMENT> m_attachments;
};

// The Send as E-mail command: the saved project file, or for a modified or never saved
// project a compressed copy "My Mirvale project.mvp" in the private temporary folder
// (kept until the program ends; the project's modified flag stays), goes to the mail
// program; failures are reported with the command's caption. True when sent.
[[nodiscard]] bool SendProjectByMail(CPlProject& project, const CPlStringW& projectFile);
