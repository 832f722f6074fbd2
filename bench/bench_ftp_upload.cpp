// Uploads one large file to a local pyftpdlib server with this program's FTP client and
// with curl, in the same run, and reports both throughputs and their ratio.
// BENCH_FTP_MB sets the file size in megabytes (200 by default).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "../tests/publish/pyftpd.h"
#include "publish/ftp_client.h"

static bool MakeFile(const std::string& path, long long bytes) {
  std::ofstream out(path, std::ios::binary);
  std::string block(1 << 20, '\0');
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>((i * 7919) >> 3);
  for (long long left = bytes; left > 0; left -= static_cast<long long>(block.size()))
    out.write(block.data(), static_cast<std::streamsize>(std::min<long long>(left, block.size())));
  return static_cast<bool>(out);
}

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  long long megabytes = 200;
  if (const char* mb = std::getenv("BENCH_FTP_MB")) megabytes = std::max(1LL, std::atoll(mb));
  const long long bytes = megabytes * 1024 * 1024;
  QTemporaryDir local, root;
  std::string file = local.filePath("upload.bin").toStdString();
  if (!MakeFile(file, bytes)) return std::puts("bench_ftp_upload: cannot write the test file"), 1;
  PyFtpServer server(root.path().toStdString());
  if (server.port == 0) return std::printf("bench_ftp_upload: no FTP server: %s\n", server.error.c_str()), 1;

  QElapsedTimer clock;
  clock.start();
  int c = ftpConnect(server.HostAndPort().c_str(), "anna", "secret");
  char status[512] = "";
  int ok = c > 0 ? FTPPUTFILE(c, "", 0, "", "ours.bin", file.c_str(), status, sizeof status) : 0;
  if (c > 0) ftpQuit(c);
  double ours = clock.nsecsElapsed() / 1e9;
  if (!ok || QFileInfo(root.filePath("ours.bin")).size() != bytes)
    return std::printf("bench_ftp_upload: our upload failed (%s)\n", status), 1;

  QProcess curl;
  clock.restart();
  curl.start("curl", {"-s", "-S", "-T", QString::fromStdString(file),
                      QString("ftp://anna:secret@127.0.0.1:%1/curl.bin").arg(server.port)});
  if (!curl.waitForFinished(-1) || curl.exitCode() != 0 || QFileInfo(root.filePath("curl.bin")).size() != bytes)
    return std::printf("bench_ftp_upload: curl upload failed: %s\n", curl.readAllStandardError().constData()), 1;
  double theirs = clock.nsecsElapsed() / 1e9;

  double mb = static_cast<double>(bytes) / (1024.0 * 1024.0);
  std::printf("bench_ftp_upload: %.0f MB  this client %.2f s (%.1f MB/s)  curl %.2f s (%.1f MB/s)  ratio %.2f\n", mb,
              ours, mb / ours, theirs, mb / theirs, (mb / ours) / (mb / theirs));
  return 0;
}
