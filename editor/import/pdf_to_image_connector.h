#pragma once

#include "platform/messages/channel_child.h"
#include "platform/messages/message.h"
#include "platform/messages/message_channel.h"
#include "platform/unique_fd.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <memory>

// How long the editor waits for the renderer. The renderer answers within these or is taken
// for hung: it is then stopped and nothing more is asked of it.
struct TConnectorTimeouts {
    std::chrono::milliseconds StartUp{15000};
    std::chrono::milliseconds Request{60000};
};

// The editor's only contact with the page renderer: starts it, hands it a document and an
// output folder, asks for the pages one at a time, ends the job and lets the renderer go.
// Nothing is delivered to the renderer until it has reported itself ready with its id.
class TPDFToImageConnector {
public:
    // ProgramPath: the renderer program in the program folder.
    TPDFToImageConnector(QString A, bool S, std::uint8_t P, std::uint8_t E, QString G, int Q,
                         QString ProgramPath, TConnectorTimeouts Timeouts = {});
    ~TPDFToImageConnector();
    TPDFToImageConnector(const TPDFToImageConnector&) = delete;
    TPDFToImageConnector& operator=(const TPDFToImageConnector&) = delete;

    // Throws std::runtime_error "Process can not be created:<command line>" when the renderer
    // cannot be started.
    void StartProcessor();
    void OpenDocument(const QString& PdfPath, const QString& OutputFolder, int Value8, std::uint8_t Value9);
    // A sent request returns once the renderer has written the page; a posted one at once.
    void RenderPage(int Page, bool Posted = false);
    void EndJob();

    // The renderer's command line as text (what a failed start reports), and the same
    // switches as the argument vector the renderer is actually started with.
    QString BuildCommandLine() const;
    QStringList BuildArguments() const;

    std::uint8_t State() const { return FState; }
    std::int64_t ProcessorWindow() const { return FProcessorWindow; }

private:
    void SendText(std::uint8_t Code, const QString& Text);
    void StopProcessor();
    std::int64_t WindowProc(const platform::Message& Msg);
    void Deliver(const platform::Message& Msg, bool Posted);
    void AbandonProcessor();

    std::unique_ptr<platform::MessageChannel> FWindow;
    platform::UniqueFd FWindowChildEnd;  // handed to the renderer when it starts
    QString FWindowId;                   // what the renderer is told with -M
    platform::ChannelChild FProcessInfo;
    std::int64_t FProcessorWindow = 0;   // 0: none
    std::uint8_t FState = 0;
    std::uint8_t P;
    bool S;
    std::uint8_t E;
    QString A;
    int D = 0;
    std::uint8_t F = 0;
    QString G;
    int Q;
    QString FProgramPath;
    TConnectorTimeouts FTimeouts;
};
