#pragma once

#include "editor/import/connector_timeouts.h"
#include "platform/messages/channel_child.h"
#include "platform/messages/message.h"
#include "platform/messages/message_channel.h"
#include "platform/unique_fd.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

// How a request to the renderer ended.
enum class TRendererAnswer {
  Done,          // the renderer did it (a page: its picture is written)
  Refused,       // the renderer answered that it could not
  NotWritten,    // a page was drawn but its picture could not be written (PageError() says why)
  TimedOut,      // no answer in time: the renderer is taken for hung and stopped
  RendererGone,  // the renderer ended, or its channel broke
  Cancelled,     // the user cancelled while waiting; the renderer gets little more time
  NotReady,      // nothing was delivered: the renderer has not reported itself ready
};

// The editor's only contact with the page renderer: starts it, hands it a document and an
// output folder, asks for the pages one at a time, ends the job and lets the renderer go.
// Nothing is delivered to the renderer until it has reported itself ready with its id.
//
// Waits for the renderer run the window's event loop, so the editor keeps painting and its
// progress window can be closed while a page is drawn.
class TPDFToImageConnector {
 public:
  // ProgramPath: the renderer program in the program folder.
  TPDFToImageConnector(QString A, bool S, std::uint8_t P, std::uint8_t E, QString G, int Q, QString ProgramPath,
                       TConnectorTimeouts Timeouts = {});
  ~TPDFToImageConnector();
  TPDFToImageConnector(const TPDFToImageConnector&) = delete;
  TPDFToImageConnector& operator=(const TPDFToImageConnector&) = delete;

  // Throws std::runtime_error "Process can not be created:<command line>" when the renderer
  // cannot be started.
  void StartProcessor();
  // The answer to the start of the job: Refused when the renderer cannot open the document.
  TRendererAnswer OpenDocument(const QString& PdfPath, const QString& OutputFolder, int Value8, std::uint8_t Value9);
  // A sent request returns once the renderer has written the page; a posted one at once.
  TRendererAnswer RenderPage(int Page, bool Posted = false);
  // After RenderPage answered NotWritten: the system's error number of the failed write.
  int PageError() const { return FPageError; }
  // After the start of the job: the number of pages the renderer can draw of the document
  // (0 when it does not tell). It may differ from what the file says it holds.
  TRendererAnswer DocumentPageCount(int& Count);
  void EndJob();

  // Asked while the start-up and page requests wait: true gives up waiting (Cancelled).
  void SetCancelTest(std::function<bool()> Cancelled) { FCancelled = std::move(Cancelled); }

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
  TRendererAnswer Deliver(const platform::Message& Msg, bool Posted, bool MayCancel = false,
                          std::int64_t* Answer = nullptr);
  void AbandonProcessor();

  std::unique_ptr<platform::MessageChannel> FWindow;
  platform::UniqueFd FWindowChildEnd;  // handed to the renderer when it starts
  QString FWindowId;                   // what the renderer is told with -M
  platform::ChannelChild FProcessInfo;
  std::int64_t FProcessorWindow = 0;  // 0: none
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
  std::function<bool()> FCancelled;
  bool FRequestCancelled = false;  // a request was left unanswered when the user cancelled
  int FPageError = 0;
};
