// SPDX-License-Identifier: GPL-3.0-or-later
// The cameras through GStreamer, without hardware: GStreamer's test source
// stands for a camera; a test source whose pictures are all dropped, and an
// RTSP address whose server accepts and never answers, stand for cameras
// that do not answer.
#include "Cameras.h"

#include <QImage>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

const QString viva = QStringLiteral("gst:videotestsrc is-live=true ! video/x-raw,width=320,height=240");
const QString muda = QStringLiteral("gst:videotestsrc is-live=true ! valve drop=true");

} // namespace

class TstCameras : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // What viga.ini may name, and what never reaches a pipeline.
    void fonte_data()
    {
        QTest::addColumn<QString>("origem");
        QTest::addColumn<QString>("fonte");
        QTest::newRow("v4l2") << "/dev/video0"
                              << "v4l2src device=\"/dev/video0\" ! decodebin";
        QTest::newRow("rtsp") << "rtsp://10.0.0.5:554/stream1"
                              << "rtspsrc location=\"rtsp://10.0.0.5:554/stream1\" latency=0 ! decodebin";
        QTest::newRow("rtsp com login")
            << "rtsp://op:s3nha@cam/h264"
            << "rtspsrc location=\"rtsp://op:s3nha@cam/h264\" latency=0 ! decodebin";
        QTest::newRow("gst") << "gst: videotestsrc"
                             << "videotestsrc";
        QTest::newRow("nome solto") << "camera1"
                                    << "";
        QTest::newRow("http") << "http://cam/video"
                              << "";
        QTest::newRow("rtsp sem host") << "rtsp:///x"
                                       << "";
        QTest::newRow("aspas no dispositivo") << "/dev/video0\" ! filesink location=/tmp/x"
                                              << "";
        QTest::newRow("espaço no endereço") << "rtsp://cam/a ! filesink location=/tmp/x"
                                            << "";
    }
    void fonte()
    {
        QFETCH(QString, origem);
        QFETCH(QString, fonte);
        QCOMPARE(Cameras::fonte(origem), fonte);
    }

    // A bad value is said and left out; the other camera stays.
    void doIni()
    {
        QTemporaryDir d;
        const QString ini = d.filePath(QStringLiteral("viga.ini"));
        {
            QSettings s(ini, QSettings::IniFormat);
            s.setValue(QStringLiteral("cameras/Frente"), QStringLiteral("/dev/video2"));
            s.setValue(QStringLiteral("cameras/Traseira"), QStringLiteral("camera-dos-fundos"));
        }
        QString erro;
        const QList<Cameras::Camera> c = Cameras::doIni(ini, &erro);
        QCOMPARE(c.size(), 1);
        QCOMPARE(c[0].nome, QStringLiteral("Frente"));
        QCOMPARE(c[0].origem, QStringLiteral("/dev/video2"));
        QCOMPARE(erro, QStringLiteral("Câmera Traseira inválida em viga.ini: \"camera-dos-fundos\" não é um "
                                      "dispositivo /dev/video nem um endereço rtsp://."));
    }

    // One camera answers with a JPEG, the other never does: the capture
    // comes back with the picture and the reason for the missing one.
    void umaMuda()
    {
        Cameras c({{QStringLiteral("Frente"), viva}, {QStringLiteral("Traseira"), muda}});
        const QList<FotoCamera> f = c.captura();
        QCOMPARE(f.size(), 2);
        QCOMPARE(f[0].camera, QStringLiteral("Frente"));
        QVERIFY2(f[0].falha.isEmpty(), qPrintable(f[0].falha));
        QImage imagem;
        QVERIFY(imagem.loadFromData(f[0].jpeg, "JPG"));
        QCOMPARE(imagem.size(), QSize(320, 240));
        QCOMPARE(f[1].camera, QStringLiteral("Traseira"));
        QVERIFY(f[1].jpeg.isEmpty());
        QCOMPARE(f[1].falha, QStringLiteral("câmera não respondeu em 2 s"));

        // A second save gets a new picture from the same pipeline.
        const QList<FotoCamera> g = c.captura();
        QVERIFY(!g[0].jpeg.isEmpty());
    }

    // An RTSP server that accepts the connection and never answers.
    void rtspSemResposta()
    {
        QTcpServer servidor;
        QVERIFY(servidor.listen(QHostAddress::LocalHost));
        QList<QTcpSocket*> conexoes;
        connect(&servidor, &QTcpServer::newConnection, [&] { conexoes << servidor.nextPendingConnection(); });
        {
            Cameras c({{QStringLiteral("Frente"),
                        QStringLiteral("rtsp://127.0.0.1:%1/cam").arg(servidor.serverPort())}},
                      500);
            QTRY_VERIFY(!conexoes.isEmpty()); // the camera was asked
            const QList<FotoCamera> f = c.captura();
            QCOMPARE(f.size(), 1);
            QVERIFY(f[0].jpeg.isEmpty());
            QCOMPARE(f[0].falha, QStringLiteral("câmera não respondeu em 0,5 s"));
        }
    }

    // A device that does not exist: the reason is GStreamer's.
    void dispositivoAusente()
    {
        Cameras c({{QStringLiteral("Frente"), QStringLiteral("/dev/video-inexistente")}}, 500);
        const QList<FotoCamera> f = c.captura();
        QVERIFY(f[0].jpeg.isEmpty());
        QVERIFY2(f[0].falha.startsWith(QStringLiteral("câmera sem imagem (")), qPrintable(f[0].falha));
    }
};

QTEST_GUILESS_MAIN(TstCameras)
#include "tst_cameras.moc"
