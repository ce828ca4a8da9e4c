// SPDX-License-Identifier: GPL-3.0-or-later
// The cameras through GStreamer, without hardware: GStreamer's test source
// stands for a camera; a test source whose pictures are all dropped, and an
// RTSP address whose server accepts and never answers, stand for cameras
// that do not answer.
#include "Cameras.h"

#include <QImage>
#include <QPointer>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

const QString viva = QStringLiteral("gst:videotestsrc is-live=true ! video/x-raw,width=320,height=240");
const QString muda = QStringLiteral("gst:videotestsrc is-live=true ! valve drop=true");

// The final snapshots of a request, the event loop running meanwhile.
QList<FotoCamera> espera(Cameras& c, int pedido)
{
    QList<FotoCamera> fotos;
    bool pronto = false;
    c.aoConcluir(pedido, [&](const QList<FotoCamera>& f) {
        fotos = f;
        pronto = true;
    });
    [&] { QTRY_VERIFY_WITH_TIMEOUT(pronto, 10000); }();
    return fotos;
}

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
        QTest::newRow("foto") << "/srv/treino/Caminhão 1.JPG"
                              << "filesrc location=\"/srv/treino/Caminhão 1.JPG\" ! decodebin ! imagefreeze "
                                 "is-live=true";
        QTest::newRow("foto sem caminho completo") << "treino/caminhao.jpg"
                                                   << "";
        QTest::newRow("aspas na foto") << "/tmp/a\" ! filesink location=/tmp/x.jpg"
                                       << "";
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
                                      "dispositivo /dev/video, um endereço rtsp:// nem o caminho completo "
                                      "de uma foto .jpg ou .png."));
    }

    // One camera answers with a JPEG, the other never does. The request
    // returns at once; the answer comes later, with the picture and the
    // reason for the missing one.
    void umaMuda()
    {
        Cameras c({{QStringLiteral("Frente"), viva}, {QStringLiteral("Traseira"), muda}});
        const int pedido = c.pede();
        QVERIFY(c.pendente(pedido));
        const QList<FotoCamera> agora = c.fotos(pedido);
        QCOMPARE(agora.size(), 2);
        QVERIFY(agora[1].pendente && agora[1].jpeg.isEmpty());

        const QList<FotoCamera> f = espera(c, pedido);
        QCOMPARE(f.size(), 2);
        QCOMPARE(f[0].camera, QStringLiteral("Frente"));
        QVERIFY2(f[0].falha.isEmpty(), qPrintable(f[0].falha));
        QVERIFY(!f[0].pendente);
        QImage imagem;
        QVERIFY(imagem.loadFromData(f[0].jpeg, "JPG"));
        QCOMPARE(imagem.size(), QSize(320, 240));
        QCOMPARE(f[1].camera, QStringLiteral("Traseira"));
        QVERIFY(f[1].jpeg.isEmpty());
        QVERIFY(!f[1].pendente);
        QCOMPARE(f[1].falha, QStringLiteral("câmera não respondeu em 2 s"));
        QVERIFY(!c.temPedidos());
    }

    // Two saves close together each get a picture of their own.
    void doisPedidos()
    {
        Cameras c({{QStringLiteral("Frente"), viva}});
        const int primeiro = c.pede();
        const QList<FotoCamera> a = espera(c, primeiro);
        const int segundo = c.pede();
        const int terceiro = c.pede();
        QVERIFY(segundo != terceiro);
        const QList<FotoCamera> b = espera(c, segundo);
        const QList<FotoCamera> d = espera(c, terceiro);
        QVERIFY(!a[0].jpeg.isEmpty());
        QVERIFY(!b[0].jpeg.isEmpty());
        QVERIFY(!d[0].jpeg.isEmpty());
    }

    // A still picture answers every request with itself.
    void fotoParada()
    {
        QTemporaryDir d;
        const QString arquivo = d.filePath(QStringLiteral("caminhao.png"));
        QImage quadro(64, 48, QImage::Format_RGB32);
        quadro.fill(Qt::red);
        QVERIFY(quadro.save(arquivo));
        Cameras c({{QStringLiteral("Frente"), arquivo}});
        for (int i = 0; i < 2; ++i) {
            const QList<FotoCamera> f = espera(c, c.pede());
            QVERIFY2(f[0].falha.isEmpty(), qPrintable(f[0].falha));
            QImage imagem;
            QVERIFY(imagem.loadFromData(f[0].jpeg, "JPG"));
            QCOMPARE(imagem.size(), QSize(64, 48));
            QVERIFY(qRed(imagem.pixel(32, 24)) > 200 && qGreen(imagem.pixel(32, 24)) < 60);
        }
    }

    // A request dropped (the save failed) is never answered.
    void esquecido()
    {
        Cameras c({{QStringLiteral("Frente"), viva}}, 300);
        const int pedido = c.pede();
        bool chamado = false;
        c.aoConcluir(pedido, [&](const QList<FotoCamera>&) { chamado = true; });
        c.esquece(pedido);
        QTest::qWait(600);
        QVERIFY(!chamado);
        QVERIFY(!c.temPedidos());
    }

    // Cameras handed over to themselves (the window closed right after a
    // save) still answer the waiting request, then go.
    void encerraQuandoLivre()
    {
        auto c = std::make_unique<Cameras>(QList<Cameras::Camera>{{QStringLiteral("Traseira"), muda}}, 300);
        QPointer<Cameras> vigia(c.get());
        const int pedido = c->pede();
        QList<FotoCamera> fotos;
        c->aoConcluir(pedido, [&](const QList<FotoCamera>& f) { fotos = f; });
        Cameras::encerraQuandoLivre(std::move(c));
        QVERIFY(vigia);
        QTRY_COMPARE(fotos.size(), 1);
        QCOMPARE(fotos[0].falha, QStringLiteral("câmera não respondeu em 0,3 s"));
        QTRY_VERIFY(vigia.isNull());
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
            const QList<FotoCamera> f = espera(c, c.pede());
            QCOMPARE(f.size(), 1);
            QVERIFY(f[0].jpeg.isEmpty());
            QCOMPARE(f[0].falha, QStringLiteral("câmera não respondeu em 0,5 s"));
        }
    }

    // A device that does not exist: the reason is GStreamer's, given at once.
    void dispositivoAusente()
    {
        Cameras c({{QStringLiteral("Frente"), QStringLiteral("/dev/video-inexistente")}}, 5000);
        const int pedido = c.pede();
        QVERIFY(!c.pendente(pedido)); // nothing to wait for
        const QList<FotoCamera> f = espera(c, pedido);
        QVERIFY(f[0].jpeg.isEmpty());
        QVERIFY2(f[0].falha.startsWith(QStringLiteral("câmera sem imagem (")), qPrintable(f[0].falha));
    }
};

QTEST_GUILESS_MAIN(TstCameras)
#include "tst_cameras.moc"
